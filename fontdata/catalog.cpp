// The installed-font catalog: which fonts are active, which of them are installed permanently, and
// the stores that let temporary installs be recognised again in a later run.
#include "app/WFontMgrApp.h"
#include "fontdata/registration.h"
#include "fontdata/tempfolders.h"
#include "fontdata/temprecords.h"
#include "fontdata/type1.h"
#include "platform/atm.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/statecache.h"
#include "platform/text.h"
#include "resources/strings.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace {

FontList& ListOf(std::unique_ptr<FontList>& list) {
    if (!list) list = std::make_unique<FontList>();
    return *list;
}

// Adds the item unless the list already holds the same font and file; `listed` holds the keys of
// the list's items.
void AddUnlessListed(FontList& list, std::unordered_set<std::string>& listed,
                     std::unique_ptr<FontItem> item) {
    if (!listed.insert(SameFontAndFileKey(*item)).second) return;
    list.AddTail(std::move(item));
}

// The extension of the file name replaced by "TTF"; a period in a folder name is no extension.
std::string WithTtfExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot + 1) + "TTF";
}

// A registration's data as a full path: used as it stands when it has a drive, else looked for in
// the Fonts, system and System folders, and turned from a .FOT file to its .TTF file.
std::string ResolveRegisteredFile(const std::string& data) {
    if (data.size() >= 2 && data[1] == ':') return data;
    const platform::Image& image = platform::CurrentImage();
    const std::string candidates[] = {image.WindowsDir() + "\\Fonts\\" + data,
                                      image.SystemDir() + "\\" + data,
                                      image.WindowsDir() + "\\System\\" + data};
    std::string path = candidates[2];
    for (const std::string& c : candidates)
        if (platform::FileExists(c)) {
            path = c;
            break;
        }
    return WithTtfExtension(path);
}

struct AtmFont {
    platform::LOGFONTA logFont;
    std::string postScriptName;
};

int CollectAtmFont(const platform::LOGFONTA* logFont, const char* postScriptName, const void*,
                   intptr_t data) {
    if (logFont)
        reinterpret_cast<std::vector<AtmFont>*>(data)->push_back(
            {*logFont, postScriptName ? postScriptName : ""});
    return 1;
}

std::string FaceNameOf(const platform::LOGFONTA& lf) {
    return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
}

// The Fonts key's collection values, by the full name of each face they join with " & ".
std::unordered_map<std::string, std::string> CollectionValues() {
    std::unordered_map<std::string, std::string> byFace;
    for (const platform::RegValue& value : platform::reg::EnumValues(platform::FontsRegistryKey())) {
        const std::string& name = value.name;
        std::string_view faces = name;
        if (faces.ends_with(kTrueTypeSuffix))
            faces.remove_suffix(kTrueTypeSuffix.size());
        else if (faces.ends_with(kOpenTypeSuffix))
            faces.remove_suffix(kOpenTypeSuffix.size());
        else
            continue;
        if (faces.find(" & ") == std::string_view::npos) continue;
        for (const std::string& face : SplitCollectionName(faces)) byFace.try_emplace(face, name);
    }
    return byFace;
}

// Every active font, classified into the two lists as the catalog does.
void EnumerateInstalledFonts(WFontMgrApp& app, FontList& perm, FontList& temp) {
    app.m_collectionValues = CollectionValues();
    std::unordered_set<std::string> permListed, tempListed;
    auto place = [&](std::unique_ptr<FontItem> item) {
        const bool permanent = app.ClassifyInstalledFont(*item);
        AddUnlessListed(permanent ? perm : temp, permanent ? permListed : tempListed, std::move(item));
    };

    // The families first, then the styles of each: no enumeration runs inside another's callback.
    // One pass reads the image as it stands at one moment, rather than checking every file it
    // holds again for each of thousands of fonts.
    std::optional<platform::ReadScope> moment(std::in_place);
    std::vector<std::string> families;
    platform::EnumFontFamilies(
        nullptr, [&](const platform::ENUMLOGFONTA& elf, const platform::NEWTEXTMETRICA&, uint32_t) {
            families.push_back(FaceNameOf(elf.elfLogFont).substr(0, platform::kLfFaceSize - 1));
            return 1;
        });
    for (const std::string& family : families) {
        std::vector<std::unique_ptr<FontItem>> styles;
        platform::EnumFontFamilies(
            family.c_str(),
            [&](const platform::ENUMLOGFONTA& elf, const platform::NEWTEXTMETRICA& tm, uint32_t fontType) {
                if ((fontType & platform::kRasterFontType) || !(fontType & platform::kTrueTypeFontType))
                    return 1;
                auto item = std::make_unique<FontItem>();
                item->m_bInstalled = 1;
                item->SetFromEnumLogFont(elf);
                item->SetFromTextMetric(tm);
                item->m_nType = FT_TRUETYPE;
                styles.push_back(std::move(item));
                return 1;
            });
        for (auto& item : styles) place(std::move(item));
    }
    moment.reset();

    if (platform::atm::Bind()) {
        std::vector<AtmFont> fonts;
        platform::atm::ATMEnumFonts32(platform::atm::kAtmClient, CollectAtmFont,
                                      reinterpret_cast<intptr_t>(&fonts));
        for (const AtmFont& font : fonts) {
            const std::string face = FaceNameOf(font.logFont);
            if (face.empty()) continue;
            platform::ENUMLOGFONTA elf{};
            elf.elfLogFont = font.logFont;
            std::memcpy(elf.elfFullName, face.data(), face.size());
            auto item = std::make_unique<FontItem>();
            item->m_bInstalled = 1;
            item->SetFromEnumLogFont(elf);
            const int style = StyleCodeOfLogFont(font.logFont);
            std::string metrics = platform::atm::FontMetricsPath(face, static_cast<uint16_t>(style));
            if (metrics.empty()) continue;
            if (style != 0) item->m_strStyle = StyleTextOf(style);
            item->m_nType = FT_TYPE1;
            item->m_strFilePath = metrics;
            item->m_strPostScriptName = font.postScriptName;
            place(std::move(item));
        }
    }
}

} // namespace

int WFontMgrApp::RefreshInstalledFonts() {
    FontList& perm = ListOf(m_permList);
    FontList& temp = ListOf(m_tempList);
    perm.RemoveAll();
    temp.RemoveAll();
    if (!m_bFontsChanged) return 1;
    EnumerateInstalledFonts(*this, perm, temp);
    m_bFontsChanged = 0;
    return 1;
}

std::unordered_set<std::string> WFontMgrApp::ActiveTemporaryFontNames() {
    FontList perm, temp;
    EnumerateInstalledFonts(*this, perm, temp);
    std::unordered_set<std::string> names;
    for (FontItem* font : temp) names.insert(font->m_strFullName);
    return names;
}

int WFontMgrApp::ClassifyInstalledFont(FontItem& item) {
    const std::string key = platform::FontsRegistryKey();
    // Registry values are read into 128-byte buffers; a longer one counts as not found.
    constexpr size_t kValueBuffer = 128;
    std::string data;
    item.m_strRegistryName = item.m_strFullName + std::string(kTrueTypeSuffix);
    long rc = platform::reg::QueryString(key, item.m_strRegistryName, data, kValueBuffer);
    if (rc != platform::kRegOk) {
        item.m_strRegistryName = item.m_strFullName + "TTF";
        rc = platform::reg::QueryString(key, item.m_strRegistryName, data, kValueBuffer);
    }
    // Other installers register OpenType fonts with this suffix.
    if (rc != platform::kRegOk) {
        item.m_strRegistryName = item.m_strFullName + std::string(kOpenTypeSuffix);
        rc = platform::reg::QueryString(key, item.m_strRegistryName, data, kValueBuffer);
    }
    if (rc != platform::kRegOk) {
        auto collection = m_collectionValues.find(item.m_strFullName);
        if (collection != m_collectionValues.end()) {
            item.m_strRegistryName = collection->second;
            rc = platform::reg::QueryString(key, item.m_strRegistryName, data, kValueBuffer);
        }
    }
    if (rc == platform::kRegOk) {
        item.m_strFilePath = ResolveRegisteredFile(data.substr(0, data.find('\0')));
        return 1;
    }
    item.m_strRegistryName.clear();
    return HasAtmIniEntry(item) ? 1 : 0;
}

int WFontMgrApp::ReconcileTempFontFolder() {
    const std::string folder = TempFontFolder();
    // A TempFont that is a link to a host folder holds the host's files, not copies of ours.
    if (platform::LeadsOutsideImage(folder)) {
        if (!m_bTempFontOutsideTold)
            m_ui.MessageBox(nullptr, FormatString(IDS_FOLDER_OUTSIDE_IMAGE, {folder}),
                            LoadString(IDS_CAPTION_ERROR), platform::kMbOk | platform::kMbIconError);
        m_bTempFontOutsideTold = 1;
        return 1;
    }
    FontList& temp = ListOf(m_tempList);
    // The first font of each full name, as FindFontByFullName would find it.
    std::unordered_map<std::string, FontItem*> byName;
    for (FontItem* font : temp) byName.try_emplace(font->m_strFullName, font);

    // Another program may install or uninstall meanwhile: what stays is decided under the lock from
    // the records and the session as they are now, never from this program's lists.
    platform::ImageLock lock;
    const std::string records = platform::ReadStateFile(TempRecordFilePath()).value_or(std::string());
    std::vector<std::string> recordedPaths;
    for (const TempInstallRecord& r : ParseTempInstallRecords(records))
        recordedPaths.push_back(TrimTrailingSpace(r.path));
    std::optional<std::unordered_set<std::string>> temporaryNow; // asked for only when needed

    // Copies of every sfnt kind; a collection's copy serves all its faces.
    std::vector<std::string> patterns{"*.ttf"};
    for (const std::string& p : platform::Split(LoadString(IDS_SCAN_SFNT_PATTERNS), ';'))
        if (!p.empty()) patterns.push_back(p);
    for (const std::string& pattern : patterns)
        for (const platform::FoundFile& found : platform::FindFiles(folder + "\\" + pattern)) {
            if (found.attributes & platform::kAttrDirectory) continue;
            const std::string path = folder + "\\" + found.name;
            // The full names the catalog knows the fonts by, from the facts kept for the file: a
            // start reads no TempFont file whose facts are known already. A collection, or a file
            // the font table cannot load, is named by the file's own name tables.
            const std::vector<platform::ActiveFace> faces = platform::FacesOfFontFile(path);
            std::vector<std::string> names;
            if (faces.size() == 1) {
                FontItem scratch;
                scratch.SetFromEnumLogFont(faces.front().logFont);
                names.push_back(scratch.m_strFullName);
            } else {
                names = CollectionFaceNames(path);
                if (names.empty()) {
                    FontItem scratch;
                    scratch.m_strFilePath = path;
                    scratch.m_nType = FT_TRUETYPE;
                    scratch.EnsureTrueTypeInfo();
                    names.push_back(scratch.m_strFullName);
                }
            }
            // A file without a name (unreadable, damaged, no font) belongs to no font.
            std::erase(names, std::string());
            bool used = platform::FileInUse(path) ||
                        std::any_of(recordedPaths.begin(), recordedPaths.end(),
                                    [&](const std::string& p) { return platform::EqualNoCase(p, path); });
            if (!used && !names.empty()) {
                if (!temporaryNow) temporaryNow = ActiveTemporaryFontNames();
                used = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& n) { return temporaryNow->count(n) != 0; });
            }
            if (!used) {
                platform::DeleteFile(path); // a failure is left for the next time
                continue;
            }
            for (const std::string& name : names)
                if (auto it = byName.find(name); it != byName.end()) it->second->m_strFilePath = path;
        }
    return 1;
}

int WFontMgrApp::RecordTempInstall(const FontItem& item) {
    const std::string file = TempRecordFilePath();
    platform::ImageLock lock;
    std::string bytes = platform::ReadStateFile(file).value_or(std::string());
    const std::string name = AsRecordField(item.m_strFullName);
    // A batch records a font at a time into one file: no record is copied out to look at it.
    if (TempRecordsHoldName(bytes, name)) return 1;
    // A partial record at the end would shift every record after it: it is dropped.
    bytes.resize(bytes.size() - bytes.size() % kTempRecordSize);
    bytes += MakeTempInstallRecord(item.m_strFullName, item.m_strOriginalPath);
    return platform::WriteStateFile(file, bytes) ? 1 : 0;
}

int WFontMgrApp::LookupTempInstallRecord(FontItem& item) {
    auto bytes = platform::ReadStateFile(TempRecordFilePath());
    if (!bytes) return 0;
    const std::string name = AsRecordField(item.m_strFullName);
    for (const TempInstallRecord& r : ParseTempInstallRecords(*bytes))
        if (TrimTrailingSpace(r.name) == name) {
            item.m_strOriginalPath = TrimTrailingSpace(r.path);
            return 1;
        }
    return 0;
}

int WFontMgrApp::PruneTempInstallRecords() {
    const std::string file = TempRecordFilePath();
    platform::ImageLock lock;
    auto bytes = platform::ReadStateFile(file);
    if (!bytes) return 0;
    if (bytes->empty()) return 1;
    // Fonts that another program installed after this one listed its fonts keep their records.
    std::unordered_set<std::string> installed;
    for (const std::string& name : ActiveTemporaryFontNames()) installed.insert(AsRecordField(name));
    std::string kept;
    for (const TempInstallRecord& r : ParseTempInstallRecords(*bytes))
        if (installed.count(r.name)) kept += r.bytes;
    if (kept == *bytes) return 1;
    return platform::WriteStateFile(file, kept) ? 1 : 0;
}

std::string RegisteredFontFile(const std::string& data) {
    return ResolveRegisteredFile(data);
}
