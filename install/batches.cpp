#include "install/batches.h"

#include "app/WFontMgrApp.h"
#include "fontdata/tempfolders.h"
#include "fontdata/type1.h"
#include "platform/batch.h"
#include "platform/broadcast.h"
#include "platform/files.h"
#include "platform/fonttable.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "resources/strings.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// The text before the last backslash; empty when there is none.
std::string FolderBeforeLastBackslash(const std::string& path) {
    size_t p = path.rfind('\\');
    return p == std::string::npos ? std::string() : path.substr(0, p);
}

bool HoldsSameFontAndFile(const FontList& list, const FontItem& item) {
    return FindSameFontAndFile(list, item) != nullptr;
}

template <typename Sel>
int NoticeAlready(const Sel& selection, const FontList& installed, unsigned text,
                  platform::WindowHandle owner) {
    for (FontItem* font : selection) {
        if (!HoldsSameFontAndFile(installed, *font)) continue;
        WFontMgrApp& app = TheApp();
        if (app.m_bShowWarnings)
            app.Ui().MessageBox(owner, LoadString(text), LoadString(IDS_CAPTION_NOTICE),
                                platform::kMbOk | platform::kMbIconInformation);
        return 1;
    }
    return 0;
}

// Takes the fonts out of the list in one pass (one at a time would move the rest of a long list
// for each) and hands them over in the order given; a font the list does not hold gives nullptr.
std::vector<std::unique_ptr<FontItem>> TakeOutAll(FontList& list, const FontSelection& fonts) {
    const std::unordered_set<const FontItem*> wanted(fonts.begin(), fonts.end());
    std::unordered_map<const FontItem*, std::unique_ptr<FontItem>> taken;
    for (auto& owned : list.RemoveIf([&](const FontItem* f) { return wanted.count(f) != 0; }))
        taken.emplace(owned.get(), std::move(owned));
    std::vector<std::unique_ptr<FontItem>> out;
    out.reserve(fonts.size());
    for (const FontItem* font : fonts) {
        auto it = taken.find(font);
        out.push_back(it == taken.end() ? nullptr : std::move(it->second));
    }
    return out;
}

// Takes a font out of a list, keeping it alive in `removed` when given.
void TakeOut(FontList& list, FontItem* font, RemovedFonts* removed) {
    auto owned = list.RemoveAt(list.Find(font));
    if (removed && owned) removed->push_back(std::move(owned));
}

// Questions answered Yes while warnings are off.
bool Confirm(platform::WindowHandle owner, unsigned text, unsigned caption) {
    WFontMgrApp& app = TheApp();
    if (!app.m_bShowWarnings) return true;
    return app.Ui().MessageBox(owner, LoadString(text), LoadString(caption),
                               platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes;
}

// The fonts of the list that share a file with a selected font without being selected: the other
// faces of a collection, which go when its file is uninstalled.
FontSelection CollectionCompanions(const FontSelection& selected, const FontList& list) {
    // Paths compared without regard to case, and without a copy of each path of a long list.
    struct NoCaseHash {
        // Its length and last characters (the end of the file name) tell paths apart well enough.
        size_t operator()(std::string_view s) const {
            size_t h = 14695981039346656037ull ^ s.size();
            for (char c : s.substr(s.size() > 12 ? s.size() - 12 : 0))
                h = (h ^ static_cast<unsigned char>(platform::UpperAnsi(c))) * 1099511628211ull;
            return h;
        }
    };
    struct NoCaseEqual {
        bool operator()(std::string_view a, std::string_view b) const { return platform::EqualNoCase(a, b); }
    };
    std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> files;
    std::unordered_set<const FontItem*> chosen(selected.begin(), selected.end());
    for (const FontItem* font : selected)
        if (!font->m_strFilePath.empty()) files.insert(font->m_strFilePath);
    FontSelection companions;
    // The items of a long list lie all over memory: each item's path is asked for ahead of its
    // turn, and its characters a little later, so that the walk does not wait for each in turn.
    constexpr size_t kAhead = 8;
    const size_t count = list.GetCount();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) __builtin_prefetch(&list.GetAt(i + 2 * kAhead)->m_strFilePath);
        if (i + kAhead < count) __builtin_prefetch(list.GetAt(i + kAhead)->m_strFilePath.data());
        FontItem* font = list.GetAt(i);
        if (files.count(font->m_strFilePath) && !chosen.count(font)) companions.push_back(font);
    }
    return companions;
}

// Asks once before uninstalling faces the user did not select; true to go on.
bool ConfirmCompanions(platform::WindowHandle owner, const FontSelection& selected,
                       const FontSelection& companions, unsigned caption) {
    WFontMgrApp& app = TheApp();
    if (companions.empty() || !app.m_bShowWarnings) return true;
    std::string names;
    for (const FontItem* font : companions) names += (names.empty() ? "" : "\n") + font->m_strFullName;
    return app.Ui().MessageBox(
               owner, FormatString(IDS_UNINSTALL_COLLECTION, {selected.front()->m_strFullName, names}),
               LoadString(caption), platform::kMbYesNo | platform::kMbIconQuestion) == platform::kIdYes;
}

// The faces of a collection selected together: the first uninstalls the file for all of them, and
// each later face of that file only follows it out of the list.
class CollectionFiles {
public:
    // The face of this batch that already uninstalled the font's file, or nullptr.
    const FontItem* Leader(const FontItem& font) const {
        const auto at = m_leaders.find(Key(font));
        return at == m_leaders.end() ? nullptr : at->second;
    }
    // Called before the face's uninstall changes its path.
    void Lead(const FontItem& font) {
        if (!Key(font).empty()) m_keys[&font] = Key(font);
    }
    void Uninstalled(const FontItem& font) {
        const auto key = m_keys.find(&font);
        if (key != m_keys.end()) m_leaders.emplace(key->second, &font);
    }

private:
    // The file an uninstall takes: a temporary font listed from the session may know only its
    // original path.
    static std::string Key(const FontItem& font) {
        return platform::UpperAnsi(font.m_strFilePath.empty() ? font.m_strOriginalPath : font.m_strFilePath);
    }
    std::unordered_map<const FontItem*, std::string> m_keys;
    std::unordered_map<std::string, const FontItem*> m_leaders;
};

// A later face of a collection takes the file path its leader's uninstall left.
void FollowLeader(FontItem& font, const FontItem& leader) {
    font.m_strFilePath = leader.m_strFilePath;
    font.m_strOriginalPath = leader.m_strOriginalPath;
    font.m_bInstalled = 0;
}

// Takes the companions of uninstalled faces out of the list and the pane: their file is gone.
void DropCompanions(const FontSelection& companions, FontList& list, PanePort& pane, RemovedFonts& removed,
                    bool& rowLeft) {
    FontSelection gone;
    for (auto& owned : TakeOutAll(list, companions))
        if (owned) {
            gone.push_back(owned.get());
            removed.push_back(std::move(owned));
        }
    if (!gone.empty() && !pane.RemoveRows(gone)) rowLeft = true;
}

// The copy question of the permanent batches: false when the user cancelled.
template <typename Sel> bool AskCopyRemote(const Sel& selection, platform::WindowHandle owner, int& copy) {
    copy = 0;
    if (!AnyRemote(selection)) return true;
    WFontMgrApp& app = TheApp();
    if (!app.m_bShowWarnings) {
        copy = 1;
        return true;
    }
    int answer =
        app.Ui().MessageBox(owner, LoadString(IDS_COPY_REMOTE), LoadString(IDS_INSTALLING_PERMANENTLY),
                            platform::kMbYesNoCancel | platform::kMbIconQuestion);
    if (answer == platform::kIdCancel) return false;
    copy = answer == platform::kIdYes ? 1 : 0;
    return true;
}

// Copies a font's file(s) into the Fonts folder and makes the font name the copy. `oldFolder` is the
// folder the font's file was in when the batch took it up. False when the path names no file or the
// Fonts folder leads out of the image.
bool CopyIntoFontsFolder(FontItem& item, const std::string& oldFolder) {
    if (item.m_strFilePath.empty()) return true; // nothing to copy
    const std::string name = platform::CopyTargetName(item.m_strFilePath);
    // A Fonts folder that is a host folder: a copy would overwrite the host's files.
    if (name.empty() || platform::LeadsOutsideImage(platform::FontsFolder())) return false;
    const std::string target = platform::FontsFolder() + "\\" + name;
    // A file already in the Fonts folder is left where it is and not marked as the engine's copy, so
    // that an uninstall does not delete the only file of the font.
    if (platform::EqualNoCase(target, item.m_strFilePath)) {
        item.m_strOriginalPath.clear();
        item.m_bRemote = 0;
        return true;
    }
    // A file that is no font stays where it is; the install turns it down.
    if (item.m_nType == FT_TRUETYPE && !HasFontFileHeader(item.m_strFilePath)) return true;
    CopyFileWithPrompt(item.m_strFilePath, target);
    if (item.m_nType == FT_TYPE1) {
        CopyFileWithPrompt(OutlinePathOf(item.m_strFilePath), OutlinePathOf(target));
        platform::SetFileAttributes(OutlinePathOf(target), platform::kAttrNormal);
    }
    platform::SetFileAttributes(target, platform::kAttrNormal);
    item.m_strOriginalPath = oldFolder == TempFontFolder() ? std::string() : item.m_strFilePath;
    item.m_strFilePath = target;
    item.m_bRemote = 0;
    item.m_bCopiedToFonts = 1;
    return true;
}

void TakeUpOriginalPath(FontItem& item) {
    item.m_strFilePath = item.m_strOriginalPath;
    item.m_strOriginalPath.clear();
}

// Appends an installed copy to its list unless the list holds the same font and file already.
// Returns the font as appended, or nullptr when the copy was dropped.
FontItem* AppendUnlessHeld(FontList& list, std::unique_ptr<FontItem> item) {
    if (HoldsSameFontAndFile(list, *item)) return nullptr;
    return list.AddTail(std::move(item));
}

// Installing one face of a collection installs its file, and so every face of it: the faces the list
// does not hold yet join it (and the pane, when one is given), as the catalog lists them.
bool AddCollectionFaces(FontList& list, PanePort* pane, const FontItem& installed) {
    if (installed.m_nFaceCount < 2 || installed.m_strFilePath.empty()) return false;
    bool added = false;
    for (const platform::ActiveFace& face : platform::FacesOfFontFile(installed.m_strFilePath)) {
        if (face.faceIndex == installed.m_nFaceIndex) continue;
        auto item = std::make_unique<FontItem>(installed);
        item->SetFromEnumLogFont(face.logFont);
        item->SetFromTextMetric(face.textMetric);
        item->m_nFaceIndex = face.faceIndex;
        item->m_bInfoRead = 0; // the facts of its own face are read when asked for
        if (FontItem* appended = AppendUnlessHeld(list, std::move(item))) {
            if (pane) pane->AddRow(appended);
            added = true;
        }
    }
    return added;
}

void NoticeSkippedPermanent(platform::WindowHandle owner) {
    WFontMgrApp& app = TheApp();
    if (app.m_bShowWarnings)
        app.Ui().MessageBox(owner, LoadString(IDS_SKIPPED_PERMANENT), LoadString(IDS_CAPTION_NOTICE),
                            platform::kMbOk | platform::kMbIconInformation);
}

void ReportDeleteFailed(platform::WindowHandle owner) {
    TheApp().Ui().MessageBox(owner, LoadString(IDS_DELETE_FAILED), LoadString(IDS_CAPTION_ERROR),
                             platform::kMbOk | platform::kMbIconInformation);
}

// Delete and Cut of the Permanently Installed pane; with `clipboard` the uninstalled fonts go there.
void UninstallPermanentRows(PanePort& pane, bool toClipboard) {
    WFontMgrApp& app = TheApp();
    platform::UiPort& ui = app.Ui();
    const platform::WindowHandle owner = pane.OwnerWindow();
    platform::WaitCursor wait(ui);
    const FontSelection selected = pane.SelectedFonts();
    const int inFontsFolder = AnyInFontsFolder(selected);
    if (!Confirm(owner, IDS_CONFIRM_UNINSTALL, IDS_UNINSTALL_PERMANENTLY)) return;
    const FontSelection companions = CollectionCompanions(selected, *app.m_permList);
    if (!ConfirmCompanions(owner, selected, companions, IDS_UNINSTALL_PERMANENTLY)) return;
    if (toClipboard) app.m_clipboard->RemoveAll();

    RemovedFonts removed;
    CollectionFiles collections;
    bool failed = false, rowLeft = false;
    FontSelection done;
    {
        platform::BatchScope batch;
        for (FontItem* font : selected) {
            const FontItem* leader = collections.Leader(*font);
            collections.Lead(*font);
            if (!leader && !UninstallPermanent(*font)) {
                failed = true;
                continue;
            }
            done.push_back(font);
            if (leader)
                FollowLeader(*font, *leader);
            else if (inFontsFolder)
                RelocateFromFontsFolder(*font);
            collections.Uninstalled(*font);
        }
    }
    if (!pane.RemoveRows(done)) failed = rowLeft = true;
    for (auto& owned : TakeOutAll(*app.m_permList, done)) {
        if (toClipboard && owned && !HoldsSameFontAndFile(*app.m_clipboard, *owned))
            app.m_clipboard->AddTail(std::move(owned));
        else if (owned)
            removed.push_back(std::move(owned));
    }
    if (!done.empty()) DropCompanions(companions, *app.m_permList, pane, removed, rowLeft);
    // A row that would not go must not outlive its font.
    if (rowLeft) pane.Refill();
    platform::PostFontChange();
    if (failed) ReportDeleteFailed(owner);
}

} // namespace

int IsInFontsFolder(const std::string& path) {
    if (path.rfind('\\') == std::string::npos) return 0;
    return platform::EqualNoCase(FolderBeforeLastBackslash(path), platform::FontsFolder()) ? 1 : 0;
}

int IsInTempFontFolder(const std::string& path) {
    if (path.rfind('\\') == std::string::npos) return 0;
    return FolderBeforeLastBackslash(path) == TempFontFolder() ? 1 : 0;
}

int AnyInFontsFolder(const FontSelection& fonts) {
    for (const FontItem* font : fonts)
        if (!font->m_strFilePath.empty() && IsInFontsFolder(font->m_strFilePath)) return 1;
    return 0;
}

int RelocateFromFontsFolder(FontItem& item) {
    if (!IsInFontsFolder(item.m_strFilePath)) return 0;
    // A folder that leads out of the image holds the host's files, which are not ours to move or delete.
    if (platform::LeadsOutsideImage(platform::FontsFolder()) || platform::LeadsOutsideImage(TempFontFolder()))
        return 0;
    if (item.m_strOriginalPath.empty()) {
        const std::string name = platform::CopyTargetName(item.m_strFilePath);
        if (name.empty()) return 0;
        const std::string target = TempFontFolder() + "\\" + name;
        platform::CreateFolder(TempFontFolder());
        // A file that stays (in use, or the move failed) is still the font's file.
        if (platform::MoveFile(item.m_strFilePath, target)) item.m_strFilePath = target;
    } else {
        platform::DeleteFile(item.m_strFilePath);
        TakeUpOriginalPath(item);
    }
    return 1;
}

int NoticeAlreadyPermanent(const FontList& selection, platform::WindowHandle owner) {
    return NoticeAlready(selection, *TheApp().m_permList, IDS_ALREADY_PERMANENT, owner);
}
int NoticeAlreadyPermanent(const FontSelection& selection, platform::WindowHandle owner) {
    return NoticeAlready(selection, *TheApp().m_permList, IDS_ALREADY_PERMANENT, owner);
}
int NoticeAlreadyTemporary(const FontList& selection, platform::WindowHandle owner) {
    return NoticeAlready(selection, *TheApp().m_tempList, IDS_ALREADY_TEMPORARY, owner);
}
int NoticeAlreadyTemporary(const FontSelection& selection, platform::WindowHandle owner) {
    return NoticeAlready(selection, *TheApp().m_tempList, IDS_ALREADY_TEMPORARY, owner);
}

int TakeOverFromTemporary(FontItem& item, RemovedFonts* removed) {
    FontList& temp = *TheApp().m_tempList;
    for (FontItem* font : temp) {
        if (!IsSameName(font->m_strFullName, item.m_strFullName)) continue;
        UninstallTemporary(*font);
        TakeOut(temp, font, removed);
        return 1;
    }
    return 0;
}

int TakeOverFromPermanent(FontItem& item, int uninstall, RemovedFonts* removed) {
    FontList& perm = *TheApp().m_permList;
    FontItem* font = FindSameFontAndFile(perm, item);
    if (!font) return 0;
    if (uninstall) {
        UninstallPermanent(*font);
        TakeOut(perm, font, removed);
        RelocateFromFontsFolder(item);
    }
    return 1;
}

void PasteIntoPermanent(PanePort& permPane, PanePort& tempPane) {
    WFontMgrApp& app = TheApp();
    FontList& clipboard = *app.m_clipboard;
    const platform::WindowHandle owner = permPane.OwnerWindow();
    if (!ValidateSelection(clipboard)) return;
    int copy = 0;
    if (!AskCopyRemote(clipboard, owner, copy)) return;

    platform::WaitCursor wait(app.Ui());
    NoticeAlreadyPermanent(clipboard, owner);
    RemovedFonts removed;
    bool added = false, refillTemp = false;
    {
        platform::BatchScope batch;
        for (FontItem* font : clipboard) {
            auto x = std::make_unique<FontItem>(*font);
            const std::string folder = FolderBeforeLastBackslash(x->m_strFilePath);
            if ((copy && TestRemote(*x)) || x->m_strFilePath.empty() || folder == TempFontFolder()) {
                if (x->m_strFilePath.empty()) TakeUpOriginalPath(*x);
                if (!CopyIntoFontsFolder(*x, folder)) continue;
            }
            if (TakeOverFromTemporary(*x, &removed)) refillTemp = true;
            if (!InstallPermanent(*x)) continue;
            if (FontItem* appended = AppendUnlessHeld(*app.m_permList, std::move(x))) {
                permPane.AddRow(appended);
                AddCollectionFaces(*app.m_permList, &permPane, *appended);
                added = true;
            }
        }
    }
    if (added) permPane.SortRows();
    if (refillTemp) tempPane.Refill();
    platform::PostFontChange();
}

int DropOnPermanent(DragState& drag, platform::WindowHandle owner) {
    if (!drag.m_bDragging || drag.m_nSource == DRAG_FROM_PERM || drag.m_dragList.empty()) return 0;
    WFontMgrApp& app = TheApp();
    ValidateSelection(drag.m_dragList);
    if (drag.m_dragList.empty()) return 0;
    int copy = 0;
    if (!AskCopyRemote(drag.m_dragList, owner, copy)) return 0;
    if (drag.m_nSource == DRAG_FROM_TEMP && !Confirm(owner, IDS_CONFIRM_UNINSTALL, IDS_UNINSTALL_TEMPORARILY))
        return 0;
    NoticeAlreadyPermanent(drag.m_dragList, owner);

    // The dragged fonts are list members; those taken over stay alive until the walk is done.
    RemovedFonts removed;
    int flags = 0;
    const FontSelection dragged = drag.m_dragList;
    {
        platform::BatchScope batch;
        for (FontItem* font : dragged) {
            auto x = std::make_unique<FontItem>(*font);
            const std::string folder = FolderBeforeLastBackslash(x->m_strFilePath);
            if (TakeOverFromTemporary(*x, &removed)) flags |= DROP_TEMP_CHANGED;
            bool fromTempCopy = false;
            if (folder == TempFontFolder()) {
                // Installed from where it came from; when that is unknown or gone, from a copy of the
                // TempFont file in the Fonts folder, since the TempFont copy is tidied away later.
                // An original in TempFont itself (a permanent font moved there) is tidied away as well.
                if (!x->m_strOriginalPath.empty() && platform::FileExists(x->m_strOriginalPath) &&
                    !IsInTempFontFolder(x->m_strOriginalPath))
                    TakeUpOriginalPath(*x);
                else
                    fromTempCopy = true;
            }
            if ((copy && TestRemote(*x)) || x->m_strFilePath.empty() || fromTempCopy) {
                if (x->m_strFilePath.empty()) TakeUpOriginalPath(*x);
                if (!CopyIntoFontsFolder(*x, folder)) continue;
            }
            if (!InstallPermanent(*x)) continue;
            if (FontItem* appended = AppendUnlessHeld(*app.m_permList, std::move(x))) {
                AddCollectionFaces(*app.m_permList, nullptr, *appended);
                flags |= DROP_PERM_CHANGED;
            }
        }
    }
    return flags;
}

void PasteIntoTemporary(PanePort& tempPane) {
    WFontMgrApp& app = TheApp();
    FontList& clipboard = *app.m_clipboard;
    const platform::WindowHandle owner = tempPane.OwnerWindow();
    platform::WaitCursor wait(app.Ui());
    ValidateSelection(clipboard);
    NoticeAlreadyTemporary(clipboard, owner);

    bool added = false, skipped = false;
    {
        platform::BatchScope batch;
        for (FontItem* font : clipboard) {
            auto x = std::make_unique<FontItem>(*font);
            if (TakeOverFromPermanent(*x, 0)) {
                skipped = true;
                continue;
            }
            if (!NoticeSameNameInstalled(*x, owner) || !InstallTemporaryRecorded(*x)) continue;
            if (FontItem* appended = AppendUnlessHeld(*app.m_tempList, std::move(x))) {
                tempPane.AddRow(appended);
                AddCollectionFaces(*app.m_tempList, &tempPane, *appended);
                added = true;
            }
        }
    }
    if (added) tempPane.SortRows();
    if (skipped) NoticeSkippedPermanent(owner);
    platform::PostFontChange();
}

int DropOnTemporary(DragState& drag, platform::WindowHandle owner) {
    if (!drag.m_bDragging || drag.m_nSource == DRAG_FROM_TEMP || drag.m_dragList.empty()) return 0;
    WFontMgrApp& app = TheApp();
    ValidateSelection(drag.m_dragList);
    if (drag.m_dragList.empty()) return 0;
    NoticeAlreadyTemporary(drag.m_dragList, owner);
    const bool fromPerm = drag.m_nSource == DRAG_FROM_PERM;
    if (fromPerm && !Confirm(owner, IDS_CONFIRM_UNINSTALL, IDS_UNINSTALL_PERMANENTLY)) return 0;

    RemovedFonts removed;
    int flags = 0;
    bool skipped = false;
    const FontSelection dragged = drag.m_dragList;
    {
        platform::BatchScope batch;
        for (FontItem* font : dragged) {
            auto x = std::make_unique<FontItem>(*font);
            if (fromPerm) {
                if (TakeOverFromPermanent(*x, 1, &removed)) flags |= DROP_PERM_CHANGED;
            } else if (TakeOverFromPermanent(*x, 0)) {
                skipped = true;
                continue;
            }
            if (!NoticeSameNameInstalled(*x, owner) || !InstallTemporaryRecorded(*x)) continue;
            if (FontItem* appended = AppendUnlessHeld(*app.m_tempList, std::move(x)))
                AddCollectionFaces(*app.m_tempList, nullptr, *appended);
            flags |= DROP_TEMP_CHANGED;
        }
    }
    if (skipped) NoticeSkippedPermanent(owner);
    return flags;
}

void DeletePermanent(PanePort& permPane) {
    UninstallPermanentRows(permPane, false);
}

void CutPermanent(PanePort& permPane) {
    UninstallPermanentRows(permPane, true);
}

void DeleteTemporary(PanePort& tempPane) {
    WFontMgrApp& app = TheApp();
    const platform::WindowHandle owner = tempPane.OwnerWindow();
    platform::WaitCursor wait(app.Ui());
    if (!Confirm(owner, IDS_CONFIRM_UNINSTALL, IDS_UNINSTALL_TEMPORARILY)) return;

    const FontSelection selected = tempPane.SelectedFonts();
    const FontSelection companions = CollectionCompanions(selected, *app.m_tempList);
    if (!ConfirmCompanions(owner, selected, companions, IDS_UNINSTALL_TEMPORARILY)) return;
    RemovedFonts removed;
    CollectionFiles collections;
    bool failed = false, rowLeft = false;
    FontSelection done;
    {
        platform::BatchScope batch;
        for (FontItem* font : selected) {
            const FontItem* leader = collections.Leader(*font);
            collections.Lead(*font);
            if (leader)
                FollowLeader(*font, *leader);
            else if (!UninstallTemporary(*font)) {
                failed = true;
                continue;
            }
            collections.Uninstalled(*font);
            done.push_back(font);
        }
    }
    if (!tempPane.RemoveRows(done)) failed = rowLeft = true;
    for (auto& owned : TakeOutAll(*app.m_tempList, done))
        if (owned) removed.push_back(std::move(owned));
    if (!done.empty()) DropCompanions(companions, *app.m_tempList, tempPane, removed, rowLeft);
    if (rowLeft) tempPane.Refill();
    platform::PostFontChange();
    if (failed) ReportDeleteFailed(owner);
}
