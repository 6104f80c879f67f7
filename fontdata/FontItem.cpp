#include "fontdata/FontItem.h"

#include "fontdata/FontItemWatcher.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

const char* const kTableTags[kTableCount] = {"cmap", "glyf", "hhea", "hmtx", "loca", "maxp", "name",
                                             "post", "OS/2", "cvt ", "fpgm", "hdmx", "kern", "LTSH",
                                             "prep", "WIN ", "VDMX", "FOCA", "head"};

FontItem::FontItem() = default;
FontItem::~FontItem() {
    NotifyFontItemGoing(*this);
}

void FontItem::SetFromEnumLogFont(const platform::ENUMLOGFONTA& elf) {
    m_strFullName.assign(elf.elfFullName, strnlen(elf.elfFullName, sizeof elf.elfFullName));
    m_strFamilyName.assign(elf.elfLogFont.lfFaceName,
                           strnlen(elf.elfLogFont.lfFaceName, sizeof elf.elfLogFont.lfFaceName));
    m_logFont = elf;
    m_bHasLogFont = 1;
}

void FontItem::SetFromTextMetric(const platform::NEWTEXTMETRICA& tm) {
    m_textMetric = tm;
    m_bHasTextMetric = 1;
    // A font listed from the font table knows its outlines only from here.
    if (tm.ntmFlags & platform::kNtmPsOpenType) m_bPostScriptOutlines = 1;
}

bool IsSameName(const std::string& a, const std::string& b) {
    return a == b;
}

FontItem* FindFontByFullName(const FontList& list, const std::string& fullName) {
    for (FontItem* item : list)
        if (IsSameName(item->m_strFullName, fullName)) return item;
    return nullptr;
}

int IsSameFontAndFile(const FontItem& a, const FontItem& b) {
    if (!IsSameName(a.m_strFullName, b.m_strFullName)) return 0;
    return platform::LowerAnsi(platform::BaseNameOf(a.m_strFilePath)) ==
                   platform::LowerAnsi(platform::BaseNameOf(b.m_strFilePath))
               ? 1
               : 0;
}

namespace {

// The full names a list holds, kept beside it and brought up to date from its appends and removals
// (a batch of a thousand fonts on a list of ten thousand costs a thousand steps, not ten thousand).
class NameIndex {
public:
    // True when some item of the list may have that name; false when none has.
    bool MayHold(const FontList& list, const std::string& name) {
        Follow(list);
        return m_count.count(Hash(name)) != 0;
    }

private:
    static uint64_t Hash(const std::string& name) { return std::hash<std::string_view>{}(name); }
    void Follow(const FontList& list) {
        std::vector<const FontItem*> removed;
        if (m_identity != list.Identity() || !list.RemovedSince(m_removed, removed)) {
            m_hashOf.clear();
            m_count.clear();
            m_identity = list.Identity();
            m_appended = 0;
            removed.clear();
        }
        for (const FontItem* gone : removed) {
            const auto at = m_hashOf.find(gone);
            if (at == m_hashOf.end()) continue;
            if (const auto c = m_count.find(at->second); c != m_count.end() && --c->second == 0)
                m_count.erase(c);
            m_hashOf.erase(at);
        }
        const size_t size = list.GetCount();
        const size_t fresh = static_cast<size_t>(std::min<uint64_t>(list.Appended() - m_appended, size));
        for (size_t i = size - fresh; i < size; ++i) {
            const FontItem* item = list.GetAt(i);
            const uint64_t h = Hash(item->m_strFullName);
            if (m_hashOf.emplace(item, h).second) ++m_count[h];
        }
        m_appended = list.Appended();
        m_removed = list.Removed();
    }
    uint64_t m_identity = 0, m_appended = 0, m_removed = 0;
    std::unordered_map<const FontItem*, uint64_t> m_hashOf; // as indexed
    std::unordered_map<uint64_t, size_t> m_count;           // items per name hash
};

} // namespace

FontItem* FindSameFontAndFile(const FontList& list, const FontItem& item) {
    // By list; a list gone and another at its address has another identity.
    static std::unordered_map<const FontList*, NameIndex> indexes;
    if (!indexes[&list].MayHold(list, item.m_strFullName)) return nullptr;
    for (FontItem* held : list)
        if (IsSameFontAndFile(*held, item)) return held;
    return nullptr;
}

std::string SameFontAndFileKey(const FontItem& item) {
    return std::to_string(item.m_strFullName.size()) + ':' + item.m_strFullName +
           platform::LowerAnsi(platform::BaseNameOf(item.m_strFilePath));
}

int CompareByFullName(const FontItem& a, const FontItem& b) {
    // std::string compares through char_traits<char>, which orders as unsigned bytes.
    int c = a.m_strFullName.compare(b.m_strFullName);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<FontItem*> InDisplayOrder(const FontList& list) {
    std::vector<FontItem*> items;
    items.reserve(list.GetCount());
    for (FontItem* item : list) items.push_back(item);
    std::stable_sort(items.begin(), items.end(),
                     [](const FontItem* a, const FontItem* b) { return CompareByFullName(*a, *b) < 0; });
    return items;
}

bool PassesViewFilter(const FontItem& font, int viewType) {
    if (viewType == 2) return font.m_nType == FT_TYPE1;
    if (viewType == 4) return font.m_nType == FT_TRUETYPE;
    return true;
}
