/*
 * Finds full font names that more than one file provides and describes each such file.
 * FindDuplicates feeds a Collector from the registry's Fonts key, the ATM.INI section and the
 * session's active font table, then optionally from the Source folders, in that order. The
 * Collector keeps each file once, by case-folded path, so the first store to name a file fixes its
 * kind. It then files every readable face under its full name. DuplicateLines turns the result
 * into tab-separated text, and DuplicateListItem maps a file back to an item in the application's
 * lists.
 */
#include "install/duplicates.h"

#include "app/WFontMgrApp.h"
#include "fontdata/SfntTables.h"
#include "fontdata/truetypereader.h"
#include "fontdata/type1.h"
#include "install/scan.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "resources/strings.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

namespace {

// The head table's font revision, as the font's makers write it ("1.000").
std::string HeadRevision(const std::string& windowsPath, int faceIndex) {
    const auto host = platform::HostPath(windowsPath);
    if (!host) return {};
    FT_Library library = nullptr;
    // Each call opens and frees its own FreeType library, so the result is empty whenever the
    // path, the library, the face or its head table is unavailable.
    if (FT_Init_FreeType(&library) != 0) return {};
    std::string version;
    FT_Face face = nullptr;
    if (FT_New_Face(library, host->c_str(), faceIndex, &face) == 0) {
        if (const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD))) {
            char text[32];
            // Font_Revision is 16.16 fixed point, so 0x00018000 divided by 65536 gives 1.5,
            // written as "1.500".
            std::snprintf(text, sizeof text, "%.3f", static_cast<double>(head->Font_Revision) / 65536.0);
            version = text;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return version;
}

// A Type 1 font is named by its metrics file; TrueType files by their name table.
std::string FullNameOf(const std::string& path, FontType type, int face) {
    // A throwaway item lets the shared readers fill in the full name, which is the only field
    // returned; an unreadable file or PFM gives an empty name that Add skips.
    FontItem item;
    item.m_strFilePath = path;
    item.m_nType = type;
    item.m_nFaceIndex = face;
    auto file = platform::ReadFile::Open(path);
    if (!file) return {};
    if (type == FT_TYPE1) {
        if (!ReadPfmInfoFrom(item, FileSource(*file))) return {};
    } else {
        ReadTrueTypeInfo(item, FileSource(*file));
    }
    return item.m_strFullName;
}

int FaceCountOf(const std::string& path, FontType type) {
    // Anything but TrueType counts as one face, and a failed open or a count of zero still gives
    // one, so Add always tries face 0.
    if (type != FT_TRUETYPE) return 1;
    auto file = platform::ReadFile::Open(path);
    return file ? std::max(1, SfntTables::CountFaces(FileSource(*file))) : 1;
}

FontType TypeOfPath(const std::string& path) {
    // Only a .PFM extension means Type 1; every other extension the Source patterns admit is read
    // as an sfnt file.
    return platform::EqualNoCase(platform::ExtensionOf(path), "PFM") ? FT_TYPE1 : FT_TRUETYPE;
}

class Collector {
public:
    explicit Collector(bool readVersions) : m_bReadVersions(readVersions) {}
    void Add(const std::string& path, const std::string& kind) {
        if (path.empty() || !platform::FileExists(path)) return;
        // A file counts once, by the first store that names it: registrations come first.
        if (!m_seen.insert(platform::UpperAnsi(path)).second) return;
        const FontType type = TypeOfPath(path);
        DuplicateFile file;
        file.path = path;
        file.kind = kind;
        file.type = type;
        // Size and time come from the directory entry whose name matches the path's file name;
        // with no match they stay zero.
        for (const platform::FoundFile& found : platform::FindFiles(path))
            if (platform::EqualNoCase(found.name, platform::FileNameOf(path))) {
                file.size = found.size;
                file.mtime = found.mtime;
            }
        // Each face of a collection provides a font of its own.
        for (int face = 0, faces = FaceCountOf(path, type); face < faces; ++face) {
            const std::string name = FullNameOf(path, type, face);
            if (name.empty()) continue;
            file.face = face;
            file.version = type == FT_TRUETYPE && m_bReadVersions ? HeadRevision(path, face) : std::string();
            m_byName[name].push_back(file);
        }
    }
    // Files within a name keep the order of Add calls, so installed stores come first, and names
    // come out in the map's byte order.
    std::vector<DuplicateFont> Duplicates() const {
        std::vector<DuplicateFont> out;
        for (const auto& [name, files] : m_byName)
            if (files.size() > 1) out.push_back({name, files});
        return out;
    }

private:
    bool m_bReadVersions;
    std::set<std::string> m_seen;
    std::map<std::string, std::vector<DuplicateFile>> m_byName; // by bytes, as the panes sort
};

FontList* ListOfKind(const std::string& kind) {
    WFontMgrApp& app = TheApp();
    // Any kind other than "P" or "T", which means "Source", selects the Source list.
    if (kind == "P") return app.m_permList.get();
    if (kind == "T") return app.m_tempList.get();
    return app.m_sourceList.get();
}

} // namespace

std::vector<DuplicateFont> FindDuplicates(const std::string& sourceFolder, bool readVersions) {
    Collector collector(readVersions);
    for (const platform::RegValue& value : platform::reg::EnumValues(platform::FontsRegistryKey()))
        if (value.type == platform::kRegSz)
            collector.Add(RegisteredFontFile(value.data.substr(0, value.data.find('\0'))), "P");
    for (const auto& [key, value] : platform::profile::Entries(kAtmIni, kAtmIniSection))
        collector.Add(platform::Trim(value.substr(0, value.find(','))), "P");
    for (const platform::ActiveFontFile& active : platform::ActiveFontFiles())
        collector.Add(active.path, "T");
    if (!sourceFolder.empty()) {
        // The Source pane's own kinds: OpenType, collections and web fonts besides .ttf and .pfm.
        std::vector<std::string> patterns = platform::Split(LoadString(IDS_SCAN_SFNT_PATTERNS), ';');
        // A file matched by several patterns is still counted once, because Add ignores paths it
        // has seen.
        patterns.insert(patterns.begin(), {"*.TTF", "*.PFM"});
        // The folders the Source pane lists, subfolders included when it includes them.
        for (const std::string& folder : SourceScanFolders(sourceFolder)) {
            // A trailing backslash is added when missing, so "C:\Fonts" and "C:\Fonts\" both give
            // the prefix "C:\Fonts\".
            const std::string prefix = folder.back() == '\\' ? folder : folder + '\\';
            for (const std::string& pattern : patterns)
                for (const platform::FoundFile& found : platform::FindFiles(prefix + pattern))
                    if (!(found.attributes & platform::kAttrDirectory))
                        collector.Add(prefix + found.name, "Source");
        }
    }
    return collector.Duplicates();
}

std::vector<std::string> DuplicateLines(const std::vector<DuplicateFont>& duplicates) {
    std::vector<std::string> lines;
    for (const DuplicateFont& font : duplicates)
        for (const DuplicateFile& file : font.files) {
            char date[32] = "";
            const std::time_t t = static_cast<std::time_t>(file.mtime);
            std::tm tm{};
            // If localtime_r fails, the date column stays empty; mtime 0 shows as 1970-01-01 in
            // UTC-or-later zones.
            if (localtime_r(&t, &tm)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &tm);
            lines.push_back(font.fullName + "\t" + file.kind + "\t" +
                            (file.type == FT_TYPE1 ? "ATM" : "TTF") + "\t" + file.version + "\t" +
                            std::to_string(file.size) + "\t" + date + "\t" + file.path);
        }
    return lines;
}

FontItem* DuplicateListItem(const DuplicateFont& font, const DuplicateFile& file) {
    // Returns null without an application or when the file has vanished since the scan.
    if (!HasApp() || !platform::FileExists(file.path)) return nullptr;
    FontList* list = ListOfKind(file.kind);
    if (!list) return nullptr;
    // An existing item matches only on the exact full name and a case-insensitive path.
    for (FontItem* item : *list)
        if (item->m_strFullName == font.fullName && platform::EqualNoCase(item->m_strFilePath, file.path))
            return item;
    auto item = std::make_unique<FontItem>();
    item->m_strFullName = font.fullName;
    item->m_strFilePath = file.path;
    item->m_nType = file.type;
    item->m_nFaceIndex = file.face;
    // Files from the Source folder are the only ones marked as not installed.
    item->m_bInstalled = file.kind == "Source" ? 0 : 1;
    if (file.type == FT_TYPE1) item->ReadPfmInfo();
    // Uninstalling deletes the registration that names this very file, whatever its value name.
    if (file.kind == "P" && file.type == FT_TRUETYPE)
        for (const platform::RegValue& value : platform::reg::EnumValues(platform::FontsRegistryKey()))
            if (value.type == platform::kRegSz &&
                platform::EqualNoCase(RegisteredFontFile(value.data.substr(0, value.data.find('\0'))),
                                      file.path))
                item->m_strRegistryName = value.name;
    // The new item is handed to the list, and AddTail's result is returned.
    return list->AddTail(std::move(item));
}
