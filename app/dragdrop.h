#pragma once
// The end of a drag between the main window's panes: what the drop does on the window under the
// pointer, the refills and the font-change notice it causes, and the reset of the drag.
#include "install/DragState.h"
#include "install/PanePort.h"
#include "platform/screen.h"

class GroupPane;
struct GroupTreeNode;

// The window under the pointer when the button was released.
enum class DropTarget {
    Nothing,   // a window of another program, one of this program that is no pane, or unknown
    Source,    // the Source pane
    Permanent, // the Permanently Installed pane
    Temporary, // the Temporarily Installed pane
    Groups,    // the Groups pane
    Desktop,   // the desktop itself: the root window, or the window that draws the desktop
};

// What lies under a point of the screen when a drag moves or ends there.
class DropPointProbe {
public:
    virtual ~DropPointProbe() = default;
    // The window system's topmost window at the point.
    virtual platform::ScreenWindowKind TopLevelAt(int x, int y) = 0;
    // The pane of this program at the point (Nothing for none), asked only when the window system
    // shows one of this program's windows there.
    virtual DropTarget PaneAt(int x, int y) = 0;
};

// The drop target at a screen point: a pane of this program, the desktop, or nothing (another
// program's window, a window of this program that is no pane, or a point the window system
// cannot tell about).
DropTarget FindDropTarget(DropPointProbe& probe, int x, int y);

struct DropPanes {
    PanePort& perm;
    PanePort& temp;
    GroupPane* groups = nullptr;
    GroupTreeNode* highlighted = nullptr; // the Groups pane's drop-highlighted node
    platform::WindowHandle owner = nullptr;
};

// Drops the dragged fonts (or group) onto the target, then refills the Permanently Installed pane
// for DROP_PERM_CHANGED, the Temporarily Installed pane for DROP_TEMP_CHANGED and posts the
// font-change notice for either; finally resets the drag. Returns the drop's flags.
int DropDraggedFonts(DragState& drag, DropTarget target, DropPanes& panes);
