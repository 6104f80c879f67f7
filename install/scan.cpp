/*
 * Empties the Source list and refills it by running the semicolon-separated patterns from the
 * string resources over the folder and, with Include Subfolders, over every folder below it. Each
 * match that is not a directory becomes a FontItem whose type comes from the pattern's extension.
 * A TrueType file reads its sfnt data and a Type 1 file its metrics, and each further face of a
 * collection becomes an item of its own. A set of same-font-and-file keys keeps the first of each
 * font and file across all patterns and folders.
 */
#include "install/scan.h"

#include "app/WFontMgrApp.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "resources/strings.h"

#include <memory>
#include <unordered_set>

namespace {

// The patterns are read into a buffer of this size, as the resource loader fills one.
constexpr size_t kPatternBuffer = 260;

// The extension is the text after the first dot, so "*.TTF" gives "TTF"; it is compared with the
// two extension resources, and any other extension gives FT_OTHER.
FontType TypeOfPattern(const std::string& pattern) {
    const size_t dot = pattern.find('.');
    const std::string ext = dot == std::string::npos ? std::string() : pattern.substr(dot + 1);
    if (ext == LoadString(IDS_SCAN_TRUETYPE_EXT)) return FT_TRUETYPE;
    if (ext == LoadString(IDS_SCAN_TYPE1_EXT)) return FT_TYPE1;
    return FT_OTHER;
}

} // namespace

std::vector<std::string> SourceScanFolders(const std::string& folder) {
    // Without an app object the scan reads only the folder itself.
    const bool below = HasApp() && TheApp().m_bScanSubfolders;
    return below ? platform::FolderTree(folder) : std::vector<std::string>{folder};
}

void ScanSourceFolder(const std::string& folder) {
    WFontMgrApp& app = TheApp();
    platform::WaitCursor wait(app.Ui());
    FontList& list = *app.m_sourceList;
    list.RemoveAll();

    std::string patterns = LoadString(IDS_SCAN_PATTERNS);
    // A longer pattern string is cut to the 259 characters that the buffer holds before its
    // terminator.
    if (patterns.size() >= kPatternBuffer) patterns.resize(kPatternBuffer - 1);

    std::unordered_set<std::string> listed;
    std::string prefix;
    // Only the first item of a key joins the list; a later one with the same key is dropped with
    // its unique_ptr.
    auto add = [&](std::unique_ptr<FontItem> item) {
        if (listed.insert(SameFontAndFileKey(*item)).second) list.AddTail(std::move(item));
    };
    auto scan = [&](const std::string& pattern, FontType type) {
        // prefix is captured by reference and is set for each folder before scan runs for it.
        for (const platform::FoundFile& found : platform::FindFiles(prefix + pattern)) {
            // A folder whose name matches the pattern is no font file.
            if (found.attributes & platform::kAttrDirectory) continue;
            auto item = std::make_unique<FontItem>();
            item->m_strFilePath = prefix + found.name;
            item->m_nType = type;
            if (type == FT_TRUETYPE)
                item->EnsureTrueTypeInfo();
            else if (type == FT_TYPE1)
                item->ReadPfmInfo();
            // Each face of a collection is a font of its own.
            const int faces = item->m_nFaceCount;
            // The path is copied here because the item is moved into add on the next line.
            const std::string path = item->m_strFilePath;
            add(std::move(item));
            // Face 0 is the item just added, so a count of 3 adds faces 1 and 2, and a count of 0
            // or 1 adds nothing more.
            for (int face = 1; face < faces; ++face) {
                auto other = std::make_unique<FontItem>();
                other->m_strFilePath = path;
                other->m_nType = FT_TRUETYPE;
                other->m_nFaceIndex = face;
                other->EnsureTrueTypeInfo();
                add(std::move(other));
            }
        }
    };
    for (const std::string& each : SourceScanFolders(folder)) {
        // Ensures exactly one trailing backslash: "C:\Fonts" becomes "C:\Fonts\", while a folder
        // that already ends in one is kept as it is.
        prefix = !each.empty() && each.back() == '\\' ? each : each + '\\';
        for (const std::string& pattern : platform::Split(patterns, ';')) {
            if (pattern.empty()) continue;
            const FontType type = TypeOfPattern(pattern);
            scan(pattern, type);
            // OpenType, collections and web fonts follow the TrueType files.
            if (type == FT_TRUETYPE)
                for (const std::string& sfnt : platform::Split(LoadString(IDS_SCAN_SFNT_PATTERNS), ';'))
                    if (!sfnt.empty()) scan(sfnt, FT_TRUETYPE);
        }
    }
}
