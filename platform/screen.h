#pragma once
// The screen as the window system stacks it: which top-level window is shown at a point, and
// whether that is the desktop, a window of this program or one of another program. The window
// system gathers the facts (app/ui/screenprobe.cpp asks the X server); the choice is made here.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

enum class ScreenWindowKind {
    Undetermined, // the window system cannot tell what is there
    Desktop,      // the root window, or a window that draws the desktop
    Own,          // a window of this program
    Other,        // a top-level window of another program
};

// One child of the root window, as the window system lists them (bottom of the stack first).
struct StackedWindow {
    uint32_t id = 0;
    int x = 0, y = 0;          // outer corner, border included
    int width = 0, height = 0; // inside the border
    int border = 0;
    bool viewable = false;  // mapped, and every ancestor too
    bool inputOnly = false; // never drawn: it cannot be what the user sees
};

// What is known of the window a top-level stands for: under a window manager the frame holds the
// program's own window.
struct TopLevelFacts {
    bool own = false;
    bool desktopType = false; // it declares itself the desktop (_NET_WM_WINDOW_TYPE_DESKTOP)
};

// The topmost viewable, drawn window whose outer rectangle holds the point; -1 for none.
int TopmostWindowAt(const std::vector<StackedWindow>& bottomToTop, int x, int y);

// What is shown at the point: the root's own area is the desktop; a top-level is this program's,
// the desktop or another program's after its facts (`describe` is asked for that window only).
ScreenWindowKind ScreenWindowAt(const std::vector<StackedWindow>& bottomToTop, int x, int y,
                                const std::function<TopLevelFacts(uint32_t id)>& describe);

} // namespace platform
