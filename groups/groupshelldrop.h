#pragma once
// The end of the Ctrl-drag of a group (the shell drag). On Windows NT the drop source remembers a
// Program Manager group window under the pointer when the button comes up, and that window gets
// the group's file, without quotes or switch, so the item installs the group after asking.
//
// Program Manager's group windows are the image's store (platform/progman.h): each at the screen
// rectangle recorded there, a minimised one only as its icon at the rectangle's top left corner.
// They stand on the desktop: where the window system shows a window (this program's or another's)
// they are covered.
#include "groups/FontGroup.h"
#include "platform/progman.h"
#include "platform/screen.h"

#include <vector>

// The Program Manager group window at a screen point: the first in window order that holds it
// (the front one); -1 for none.
int ProgramManagerGroupAt(const std::vector<platform::progman::Group>& groups, int x, int y);

struct ShellDragEnd {
    bool released = false; // the left button came up (Esc cancels: nothing is dropped)
    int x = 0, y = 0;      // where, in screen coordinates
    platform::ScreenWindowKind under = platform::ScreenWindowKind::Undetermined;
};

// After the shell drag of `group`: on Windows NT, a release over a Program Manager group window
// adds the item there. Answers 1 when an item was added, 0 otherwise (nothing is shown).
int FinishGroupShellDrag(const FontGroup& group, const ShellDragEnd& end);
