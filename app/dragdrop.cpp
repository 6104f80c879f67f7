/*
 * Turns a drop point into a target and carries out the drop. FindDropTarget asks the probe for the
 * top-level window first and for the pane only when the window is this program's. DropDraggedFonts
 * dispatches on the target and collects the flags, then refills the panes and posts the notice,
 * all under a wait cursor, before it resets the drag.
 */
#include "app/dragdrop.h"

#include "app/WFontMgrApp.h"
#include "groups/GroupJob.h"
#include "groups/GroupPane.h"
#include "groups/groupicon.h"
#include "install/batches.h"
#include "platform/broadcast.h"

DropTarget FindDropTarget(DropPointProbe& probe, int x, int y) {
    switch (probe.TopLevelAt(x, y)) {
    case platform::ScreenWindowKind::Own:
        return probe.PaneAt(x, y);
    case platform::ScreenWindowKind::Desktop:
        return DropTarget::Desktop;
    case platform::ScreenWindowKind::Other:
    // Another program's window and an undetermined window both fall through to Nothing, so a drop
    // there does nothing.
    case platform::ScreenWindowKind::Undetermined:
        break;
    }
    return DropTarget::Nothing;
}

int DropDraggedFonts(DragState& drag, DropTarget target, DropPanes& panes) {
    int flags = 0;
    {
        platform::WaitCursor wait(TheApp().Ui());
        switch (target) {
        case DropTarget::Nothing:
        case DropTarget::Source:
            break;
        case DropTarget::Desktop:
            // Only a whole group becomes an icon; a single font dropped there does nothing.
            if (drag.m_nSource == DRAG_FROM_GROUPS && drag.m_pDragGroup &&
                !drag.m_pDragGroup->m_strName.empty()) {
                // A desktop drop leaves the flags at zero, so no pane refills and no font-change
                // notice follows.
                GroupJob job;
                job.m_nMode = 3;
                PlaceGroupIcon(job, drag.m_pDragGroup->m_strName);
            }
            break;
        case DropTarget::Permanent:
            flags = DropOnPermanent(drag, panes.owner);
            break;
        case DropTarget::Temporary:
            flags = DropOnTemporary(drag, panes.owner);
            break;
        case DropTarget::Groups:
            // Without a Groups pane or a highlighted node the drop is ignored.
            if (panes.groups && panes.highlighted)
                flags = panes.groups->AddDraggedToGroup(drag, panes.highlighted);
            break;
        }
        if (flags & DROP_PERM_CHANGED) panes.perm.Refill();
        if (flags & DROP_TEMP_CHANGED) panes.temp.Refill();
        if (flags & (DROP_PERM_CHANGED | DROP_TEMP_CHANGED)) platform::PostFontChange();
    }
    // The reset comes after the closing brace, so the wait cursor has already ended. It runs for
    // every target, Nothing included.
    drag.Reset();
    return flags;
}
