#include "install/engine.h"

#include "app/WFontMgrApp.h"
#include "fontdata/registration.h"
#include "fontdata/tempfolders.h"
#include "fontdata/type1.h"
#include "install/batches.h"
#include "platform/atm.h"
#include "platform/batch.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/image.h"
#include "platform/lock.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "resources/strings.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

// Where a copy of the file goes in TempFont; empty when the path names no file.
std::string TempFontTarget(const std::string& path) {
    const std::string name = platform::CopyTargetName(path);
    return name.empty() ? std::string() : TempFontFolder() + "\\" + name;
}

bool CopyOverwriting(const std::string& from, const std::string& to) {
    if (!platform::CopyFile(from, to, false)) return false;
    platform::SetFileAttributes(to, platform::kAttrNormal);
    return true;
}

// The Type 1 service's answers are not looked at: ATM.INI is what makes an install permanent.
void AddType1(const FontItem& item, const std::string& metrics, const std::string& outline, uint16_t style) {
    platform::atm::AddFontBracketed(item.m_strFullName, style, metrics, outline);
}

void RemoveType1(const FontItem& item) {
    platform::atm::RemoveFontBracketed(item.m_strFullName,
                                       static_cast<uint16_t>(StyleCodeOf(item.m_strStyle)));
}

// Undoes every add of the file: the first removal must succeed.
bool RemoveAllAdds(const std::string& path) {
    if (!platform::RemoveFontResource(path)) return false;
    while (platform::RemoveFontResource(path)) {
    }
    return true;
}

// The Type 1 service keeps one record per name and style, so the activations for drawing of a Type 1
// font are counted by name and style: the first adds the record (unless the font was active already),
// the last removes it, in whatever order the sheets and pages that made them go.
struct Type1Hold {
    int count = 0;
    std::string metricsPath; // as added, to leave alone a record that another install replaced
};
std::map<std::pair<std::string, uint16_t>, Type1Hold>& Type1Holds() {
    static std::map<std::pair<std::string, uint16_t>, Type1Hold> holds;
    return holds;
}

// Every sheet preview in force, by the item it was made for, with what it activated. An item with a
// preview flag but no record here is a list's copy of a previewed item, not previewed itself.
std::unordered_map<const FontItem*, DrawingActivation>& PreviewRecords() {
    static std::unordered_map<const FontItem*, DrawingActivation> records;
    return records;
}

// A selection walked and thinned the same way whether it owns its fonts or not.
struct OwnedSelection {
    FontList& list;
    size_t Count() const { return list.GetCount(); }
    FontItem* At(size_t i) const { return list.GetAt(i); }
    void RemoveAt(size_t i) { list.RemoveAt(i); } // deletes the font
    void Clear() { list.RemoveAll(); }
};
struct BorrowedSelection {
    FontSelection& list;
    size_t Count() const { return list.size(); }
    FontItem* At(size_t i) const { return list[i]; }
    void RemoveAt(size_t i) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(i)); }
    void Clear() { list.clear(); }
};

template <typename Sel, typename Pred> bool RemoveWhere(Sel& sel, Pred pred) {
    bool removed = false;
    for (size_t i = 0; i < sel.Count();) {
        if (pred(*sel.At(i))) {
            sel.RemoveAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

template <typename Sel> int Validate(Sel sel) {
    WFontMgrApp& app = TheApp();
    if (!app.m_bShowWarnings) return 1;
    platform::UiPort& ui = app.Ui();

    int answer = 0;
    for (size_t i = 0; i < sel.Count();) {
        FontItem& item = *sel.At(i);
        if (item.m_strFilePath.empty()) {
            item.m_strFilePath = item.m_strOriginalPath;
            item.m_strOriginalPath.clear();
        }
        if (platform::FileExists(item.m_strFilePath)) {
            ++i;
            continue;
        }
        answer = ui.MessageBox(ui.ActiveWindow(), LoadString(IDS_INVALID_FONT_FILES),
                               LoadString(IDS_CAPTION_WARNING),
                               platform::kMbAbortRetryIgnore | platform::kMbIconWarning);
        if (answer == platform::kIdRetry) {
            i = 0;
            continue;
        }
        break;
    }
    if (answer == platform::kIdAbort) {
        sel.Clear();
        return 0;
    }
    if (answer == platform::kIdIgnore) {
        // Fonts after the one that stopped the walk take up their original path the same way, so
        // that a font named only by its original file is not dropped for want of a path.
        RemoveWhere(sel, [](FontItem& f) {
            if (f.m_strFilePath.empty()) {
                f.m_strFilePath = f.m_strOriginalPath;
                f.m_strOriginalPath.clear();
            }
            return !platform::FileExists(f.m_strFilePath);
        });
    }

    if (platform::CurrentImage().IsNT() &&
        RemoveWhere(sel, [](const FontItem& f) { return f.m_nType == FT_TYPE1; })) {
        int ok =
            ui.MessageBox(ui.ActiveWindow(), LoadString(IDS_TYPE1_ON_NT), LoadString(IDS_CAPTION_WARNING),
                          platform::kMbOkCancel | platform::kMbIconWarning);
        if (ok == platform::kIdCancel) {
            sel.Clear();
            return 0;
        }
    }
    return 1;
}

template <typename List> int AnyRemoteIn(const List& list) {
    for (FontItem* item : list)
        if (TestRemote(*item)) return 1;
    return 0;
}

// Appends a copy of the item to an installed list unless it holds the same font and file already.
void AppendCopyUnlessHeld(FontList& list, const FontItem& item) {
    if (FindSameFontAndFile(list, item)) return;
    list.AddTail(std::make_unique<FontItem>(item));
}

// The active files that hold a face of the full name, other than the given ones (compared as
// canonical paths, without regard to case).
std::vector<std::string> OtherActiveFiles(const std::string& fullName, const std::vector<std::string>& own) {
    std::vector<std::string> canonOwn, others;
    for (const std::string& path : own)
        if (auto canon = platform::CanonicalPath(path)) canonOwn.push_back(*canon);
    for (const std::string& active : platform::ActiveFilesOfFullName(fullName))
        if (std::none_of(canonOwn.begin(), canonOwn.end(),
                         [&](const std::string& p) { return platform::EqualNoCase(p, active); }))
            others.push_back(active);
    return others;
}

} // namespace

int InstallTemporary(FontItem& item, int copyToTempFont) {
    if (item.m_strFilePath.empty()) {
        item.m_bInstalled = 1;
        return 1;
    }
    const std::string target = TempFontTarget(item.m_strFilePath);
    // No file name, or a TempFont that is a host folder (a copy would overwrite the host's files).
    if (copyToTempFont && (target.empty() || platform::LeadsOutsideImage(TempFontFolder()))) return 0;
    platform::CreateFolder(TempFontFolder());

    if (item.m_nType == FT_TRUETYPE) {
        if (copyToTempFont && HasFontFileHeader(item.m_strFilePath) &&
            CopyOverwriting(item.m_strFilePath, target)) {
            item.m_strOriginalPath = item.m_strFilePath;
            item.m_strFilePath = target;
        }
        if (!platform::AddFontResource(item.m_strFilePath)) return 0;
    } else {
        std::string metrics = item.m_strFilePath;
        std::string outline = OutlinePathOf(metrics);
        if (copyToTempFont) {
            CopyOverwriting(metrics, target);
            item.m_strOriginalPath = item.m_strFilePath;
            item.m_strFilePath = target;
            metrics = target;
            const std::string outlineTarget = OutlinePathOf(target);
            CopyOverwriting(outline, outlineTarget);
            outline = outlineTarget;
        }
        AddType1(item, metrics, outline, static_cast<uint16_t>(StyleCodeOf(item.m_strStyle)));
    }
    item.m_bInstalled = 1;
    return 1;
}

int InstallPermanent(FontItem& item) {
    if (item.m_nType == FT_TRUETYPE) {
        if (item.m_strFilePath.empty()) item.m_strFilePath = item.m_strOriginalPath;
        if (item.m_strRegistryName.empty()) item.m_strRegistryName = RegistryNameOf(item);
        const std::string key = platform::FontsRegistryKey();
        if (!platform::reg::KeyExists(key)) return 0;
        // Remember what the value held, so that a font the system cannot load leaves no registration
        // behind that would name it at every start.
        std::string previous;
        const bool hadValue =
            platform::reg::QueryString(key, item.m_strRegistryName, previous) == platform::kRegOk;
        if (platform::reg::SetString(key, item.m_strRegistryName, item.m_strFilePath) != platform::kRegOk)
            return 0;
        if (!platform::AddFontResource(item.m_strFilePath)) {
            if (hadValue)
                platform::reg::SetString(key, item.m_strRegistryName, previous);
            else
                platform::reg::DeleteValue(key, item.m_strRegistryName);
            return 0;
        }
        // Two files of one full name are never active together: the registered one replaces the other.
        for (const std::string& other : OtherActiveFiles(item.m_strFullName, {item.m_strFilePath}))
            RemoveAllAdds(other);
    } else {
        const std::string metrics = item.m_strFilePath;
        AddType1(item, metrics, OutlinePathOf(metrics),
                 static_cast<uint16_t>(StyleCodeOf(item.m_strStyle) + platform::atm::kAtmPermanent));
        // Without its entry the font would be gone after a restart: no success to report.
        if (!WriteAtmIniEntry(item)) {
            RemoveType1(item);
            return 0;
        }
    }
    item.m_bInstalled = 1;
    return 1;
}

int UninstallTemporary(FontItem& item) {
    if (item.m_strFilePath.empty()) item.m_strFilePath = item.m_strOriginalPath;
    if (item.m_nType == FT_TRUETYPE) {
        // A font active without any record (left by a preview of a program that was killed) is known
        // only by its name: the one file of that name in the session is the one to take out.
        if (item.m_strFilePath.empty())
            if (const auto files = platform::ActiveFilesOfFullName(item.m_strFullName); files.size() == 1)
                item.m_strFilePath = files.front();
        if (item.m_strFilePath.empty()) return 0;
        if (!RemoveAllAdds(item.m_strFilePath)) return 0;
    } else if (item.m_nType == FT_TYPE1) {
        RemoveType1(item);
    }
    item.m_bInstalled = 0;
    return 1;
}

int UninstallPermanent(FontItem& item) {
    if (item.m_nType == FT_TRUETYPE) {
        const std::string key = platform::FontsRegistryKey();
        if (!platform::reg::KeyExists(key)) return 0;
        if (platform::reg::DeleteValue(key, item.m_strRegistryName) != platform::kRegOk) return 0;
        if (item.m_strFilePath.empty()) item.m_strFilePath = item.m_strOriginalPath;
        if (item.m_strFilePath.empty()) return 0;
        if (!RemoveAllAdds(item.m_strFilePath)) return 0;
    } else if (item.m_nType == FT_TYPE1) {
        RemoveType1(item);
        DeleteAtmIniEntry(item);
    }
    item.m_bInstalled = 0;
    return 1;
}

int HasFontFileHeader(const std::string& path) {
    auto file = platform::ReadFile::Open(path);
    unsigned char tag[4];
    if (!file || !file->ReadExact(0, tag, sizeof tag)) return 0;
    static const unsigned char kTags[][4] = {{0, 1, 0, 0},         {'t', 'r', 'u', 'e'},
                                             {'O', 'T', 'T', 'O'}, {'t', 't', 'c', 'f'},
                                             {'w', 'O', 'F', 'F'}, {'w', 'O', 'F', '2'}};
    for (const auto& t : kTags)
        if (std::equal(t, t + 4, tag)) return 1;
    return 0;
}

int CopyFileWithPrompt(const std::string& source, const std::string& target) {
    WFontMgrApp& app = TheApp();
    const bool ask = app.m_bShowWarnings != 0;
    if (platform::CopyFile(source, target, ask)) return 1;
    if (!ask || !platform::FileExists(target) || !platform::FileExists(source)) return 0;
    int answer = 0;
    {
        // Other programs need not wait for the answer.
        platform::BatchPause pause;
        answer = app.Ui().MessageBox(nullptr, FormatString(IDS_REPLACE_FILE, {target, source}),
                                     LoadString(IDS_COPYING_FILE), platform::kMbYesNo);
    }
    if (answer != platform::kIdYes) return 1;
    return platform::CopyFile(source, target, false) ? 1 : 0;
}

int ValidateSelection(FontList& selection) {
    return Validate(OwnedSelection{selection});
}
int ValidateSelection(FontSelection& selection) {
    return Validate(BorrowedSelection{selection});
}

int TestRemote(FontItem& item) {
    WFontMgrApp& app = TheApp();
    if (app.m_nRemoteDrives == -1) {
        app.m_nRemoteDrives = 0;
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            switch (platform::GetDriveType(std::string(1, letter) + ":\\")) {
            case platform::kDriveRemovable:
            case platform::kDriveRemote:
            case platform::kDriveCdRom:
            case platform::kDriveRamDisk:
                app.m_remoteDrives[app.m_nRemoteDrives++] = letter;
                app.m_remoteDrives[app.m_nRemoteDrives] = '\0';
                break;
            default:
                break;
            }
        }
    }
    // Only a path that starts with a drive letter can lie on a remote drive.
    auto onRemoteDrive = [&app](const std::string& path) {
        if (!platform::HasDriveLetter(path)) return false;
        const char letter = platform::LowerAnsi(path[0]);
        return std::find(app.m_remoteDrives, app.m_remoteDrives + app.m_nRemoteDrives, letter) !=
               app.m_remoteDrives + app.m_nRemoteDrives;
    };
    if (onRemoteDrive(item.m_strFilePath) || onRemoteDrive(item.m_strOriginalPath)) item.m_bRemote = 1;
    return item.m_bRemote;
}

int AnyRemote(const FontList& selection) {
    return AnyRemoteIn(selection);
}
int AnyRemote(const FontSelection& selection) {
    return AnyRemoteIn(selection);
}

int InstallGroupFontPermanent(FontItem& item, int copy) {
    WFontMgrApp& app = TheApp();
    const size_t slash = item.m_strFilePath.find_last_of("\\/");
    // A TempFont file goes when no temporary install uses it: a registration must name a copy.
    if ((copy || IsInTempFontFolder(item.m_strFilePath)) && slash != std::string::npos) {
        const std::string name = platform::CopyTargetName(item.m_strFilePath);
        // No file name, or a Fonts folder that is a host folder: as a missing file.
        if (name.empty() || platform::LeadsOutsideImage(platform::FontsFolder())) return 0;
        const std::string target = platform::FontsFolder() + "\\" + name;
        // A file already in the Fonts folder is not copied onto itself, and is not marked as the
        // engine's copy: an uninstall would otherwise delete the only file of the font.
        if (!platform::EqualNoCase(target, item.m_strFilePath) &&
            (item.m_nType != FT_TRUETYPE || HasFontFileHeader(item.m_strFilePath))) {
            CopyFileWithPrompt(item.m_strFilePath, target);
            if (item.m_nType == FT_TYPE1) {
                CopyFileWithPrompt(OutlinePathOf(item.m_strFilePath), OutlinePathOf(target));
                platform::SetFileAttributes(OutlinePathOf(target), platform::kAttrNormal);
            }
            platform::SetFileAttributes(target, platform::kAttrNormal);
            item.m_strOriginalPath = item.m_strFilePath;
            item.m_strFilePath = target;
        }
    }
    const int result = InstallPermanent(item);
    AppendCopyUnlessHeld(*app.m_permList, item);
    return result;
}

int InstallGroupFontTemporary(FontItem& item) {
    WFontMgrApp& app = TheApp();
    // The font's name is there already: the group gets it, from the file that provides it.
    if (!NoticeSameNameInstalled(item, nullptr)) return 1;
    platform::ImageLock lock;
    const int result = InstallTemporary(item, 1);
    app.RecordTempInstall(item);
    AppendCopyUnlessHeld(*app.m_tempList, item);
    return result;
}

int InstallTemporaryRecorded(FontItem& item) {
    platform::ImageLock lock;
    if (!InstallTemporary(item, 1)) return 0;
    TheApp().RecordTempInstall(item);
    return 1;
}

std::string OtherFileOfSameName(const FontItem& item) {
    if (item.m_nType != FT_TRUETYPE || item.m_strFilePath.empty()) return {};
    // The TempFont copy the item would get is its own file too.
    const auto others =
        OtherActiveFiles(item.m_strFullName, {item.m_strFilePath, TempFontTarget(item.m_strFilePath)});
    return others.empty() ? std::string() : others.front();
}

int NoticeSameNameInstalled(const FontItem& item, platform::WindowHandle owner) {
    const std::string other = OtherFileOfSameName(item);
    if (other.empty()) return 1;
    WFontMgrApp& app = TheApp();
    if (app.m_bShowWarnings) {
        platform::BatchPause pause; // other programs need not wait for the OK
        app.Ui().MessageBox(
            owner, FormatString(IDS_SAME_NAME_INSTALLED, {item.m_strFullName, other, item.m_strFilePath}),
            LoadString(IDS_CAPTION_NOTICE), platform::kMbOk | platform::kMbIconInformation);
    }
    return 0;
}

DrawingActivation ActivateForDrawing(FontItem& item) {
    DrawingActivation activation;
    if (item.m_strFilePath.empty() || item.m_nType == FT_TRUETYPE) {
        if (InstallTemporary(item, 0) && !item.m_strFilePath.empty())
            activation.trueTypePath = item.m_strFilePath;
        return activation;
    }
    const uint16_t style = static_cast<uint16_t>(StyleCodeOf(item.m_strStyle));
    auto& holds = Type1Holds();
    const auto key = std::make_pair(item.m_strFullName, style);
    if (auto it = holds.find(key); it != holds.end()) {
        it->second.count += 1;
        // Uninstalled by the user meanwhile: the font is shown again.
        if (platform::atm::FontMetricsPath(item.m_strFullName, style).empty()) {
            InstallTemporary(item, 0);
            it->second.metricsPath = item.m_strFilePath;
        }
    } else {
        // Adding an active font again would replace its record, and the removal at the end would
        // take the font away.
        if (!platform::atm::FontMetricsPath(item.m_strFullName, style).empty()) {
            item.m_bInstalled = 1;
            return activation;
        }
        InstallTemporary(item, 0);
        holds[key] = Type1Hold{1, item.m_strFilePath};
    }
    item.m_bInstalled = 1;
    activation.type1Name = item.m_strFullName;
    activation.type1Style = style;
    return activation;
}

void DropDrawingActivation(DrawingActivation& activation) {
    if (!activation.trueTypePath.empty()) platform::RemoveFontResource(activation.trueTypePath);
    if (!activation.type1Name.empty()) {
        auto& holds = Type1Holds();
        const auto key = std::make_pair(activation.type1Name, activation.type1Style);
        if (auto it = holds.find(key); it != holds.end() && --it->second.count <= 0) {
            const std::string added = it->second.metricsPath;
            holds.erase(it);
            // A record that an install of another file replaced meanwhile stays.
            if (platform::EqualNoCase(platform::atm::FontMetricsPath(key.first, key.second), added))
                platform::atm::RemoveFontBracketed(key.first, key.second);
        }
    }
    activation = DrawingActivation{};
}

void AcquirePreview(FontItem& item) {
    auto& records = PreviewRecords();
    if (item.m_bPreviewInstalled && records.count(&item)) {
        // Another sheet's preview keeps the font active: the pane marking the item not installed
        // before this sheet must not install it a second time.
        item.m_nPreviewUsers += 1;
        item.m_bInstalled = 1;
        return;
    }
    if (item.m_bPreviewInstalled) item.m_nPreviewUsers += 1;
    if (!item.m_bInstalled) {
        // A record left by an item deleted while previewed, whose address this one took over.
        if (auto it = records.find(&item); it != records.end()) {
            DropDrawingActivation(it->second);
            records.erase(it);
        }
        records[&item] = ActivateForDrawing(item);
        item.m_bPreviewInstalled = 1;
        item.m_nPreviewUsers = 1;
    }
}

void ReleasePreview(FontItem& item) {
    if (!item.m_bPreviewInstalled) return;
    item.m_nPreviewUsers -= 1;
    if (item.m_nPreviewUsers > 0) return;
    auto& records = PreviewRecords();
    if (auto it = records.find(&item); it != records.end()) {
        DropDrawingActivation(it->second);
        records.erase(it);
    }
    item.m_bInstalled = 0;
    item.m_bPreviewInstalled = 0;
}
