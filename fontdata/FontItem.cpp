#include "fontdata/FontItem.h"

#include "fontdata/FontItemWatcher.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <algorithm>

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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

// The hashes of the full names of a list, in an open-addressed table: rebuilt after every removal
// from a list of thousands, so it must be quick to fill. Equal hashes only send the caller to the list.
class NameHashes {
public:
    static uint64_t Of(const std::string& name) {
        return std::hash<std::string_view>{}(name) | 1; // 0 marks a free slot
    }
    void Clear() {
        m_slots.clear();
        m_used = 0;
    }
    void Insert(uint64_t h) {
        if ((m_used + 1) * 2 > m_slots.size()) Grow();
        size_t at = h & (m_slots.size() - 1);
        while (m_slots[at] != 0 && m_slots[at] != h) at = (at + 1) & (m_slots.size() - 1);
        if (m_slots[at] == 0) {
            m_slots[at] = h;
            ++m_used;
        }
    }
    bool Contains(uint64_t h) const {
        if (m_slots.empty()) return false;
        for (size_t at = h & (m_slots.size() - 1); m_slots[at] != 0; at = (at + 1) & (m_slots.size() - 1))
            if (m_slots[at] == h) return true;
        return false;
    }
    void Reserve(size_t count) {
        while (count * 2 > m_slots.size()) Grow();
    }

private:
    void Grow() {
        std::vector<uint64_t> old = std::move(m_slots);
        m_slots.assign(std::max<size_t>(64, old.size() * 2), 0);
        m_used = 0;
        for (uint64_t h : old)
            if (h != 0) Insert(h);
    }
    std::vector<uint64_t> m_slots;
    size_t m_used = 0;
};

} // namespace

FontItem* FindSameFontAndFile(const FontList& list, const FontItem& item) {
    struct NameIndex {
        uint64_t generation = 0;
        size_t count = 0; // items indexed, from the head
        NameHashes names;
    };
    // By list; a list gone and another at its address has another generation.
    static std::unordered_map<const FontList*, NameIndex> indexes;
    NameIndex& index = indexes[&list];
    if (index.generation != list.Generation() || index.count > list.GetCount()) {
        index.names.Clear();
        index.count = 0;
        index.generation = list.Generation();
        index.names.Reserve(list.GetCount());
    }
    for (; index.count < list.GetCount(); ++index.count)
        index.names.Insert(NameHashes::Of(list.GetAt(index.count)->m_strFullName));
    if (!index.names.Contains(NameHashes::Of(item.m_strFullName))) return nullptr;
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
