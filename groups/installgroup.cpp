/*
 * Runs the Install Font Group dialog and installs the chosen fonts, permanently or temporarily,
 * after asking whether fonts on remote drives should be copied.
 */
#include "groups/installgroup.h"

#include "app/WFontMgrApp.h"
#include "groups/installgroupmodel.h"
#include "install/engine.h"
#include "platform/batch.h"
#include "resources/strings.h"

#include <algorithm>

int AskCopyRemote(const FontList& groupFonts, int& copy) {
    // Cleared first, so `copy` is 0 on every return, including when no question is asked.
    copy = 0;
    WFontMgrApp& app = TheApp();
    if (!AnyRemote(groupFonts) || !app.m_bShowWarnings) return 1;
    int answer =
        app.Ui().MessageBox(nullptr, LoadString(IDS_COPY_REMOTE), LoadString(IDS_INSTALLING_PERMANENTLY),
                            platform::kMbYesNoCancel | platform::kMbIconQuestion);
    // Cancel stops the install; Yes copies the files, and No leaves them where they are.
    if (answer == platform::kIdCancel) return 0;
    copy = answer == platform::kIdYes ? 1 : 0;
    return 1;
}

int AskAndInstall(GroupJob& job, FontGroup* group) {
    FontGroup& shown = group ? *group : *job.m_pGroup;
    platform::InstallGroupChoice choice = TheApp().Ui().InstallGroupDialog(InstallGroupRequestOf(shown));
    if (choice.result == platform::kIdCancel) return GJ_CANCELLED;
    // Any answer other than OK or Cancel is the Launch button.
    if (choice.result != platform::kIdOk) return GJ_LAUNCH;

    // The chosen fonts stay with the group; the selection only points at them.
    FontSelection selected;
    // Indexes are positions in the group's font list; an index that matches no font, or that
    // repeats a font, is skipped.
    for (size_t index : choice.selected) {
        FontItem* font = shown.m_pFonts->GetAt(index);
        if (font && std::find(selected.begin(), selected.end(), font) == selected.end())
            selected.push_back(font);
    }
    const bool permanent = choice.installMode != 2;
    int copy = 0;
    // The remote question looks at every font of the group, not only the chosen ones.
    if (!ValidateSelection(selected) || (permanent && !AskCopyRemote(*shown.m_pFonts, copy))) {
        job.m_bStoppedByUser = true;
        return GJ_FAILED;
    }

    int result = GJ_INSTALLED;
    // One batch spans the whole loop. A failed font marks the result, but the remaining fonts are
    // still installed.
    platform::BatchScope batch;
    for (FontItem* font : selected) {
        int ok = permanent ? InstallGroupFontPermanent(*font, copy) : InstallGroupFontTemporary(*font);
        if (!ok) result = GJ_FAILED;
    }
    return result;
}
