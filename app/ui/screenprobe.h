#pragma once
// The window system's answer to "what is shown at this point of the screen", for the drags of the
// main window.
//
// On X11 the X server is asked: the stacking order of the root window's children, then, for the
// topmost one at the point, the program window it holds (under a window manager, the child of its
// frame that carries WM_STATE) and its _NET_WM_WINDOW_TYPE. The root itself and a window of type
// _NET_WM_WINDOW_TYPE_DESKTOP are the desktop.
//
// Qt's offscreen platform (the widget tests run on it) has no windows of other programs: there a
// point outside every window of this program is the desktop. Any other platform cannot tell about
// the windows of other programs, so such a point is undetermined and a drop there does nothing.
#include "platform/screen.h"

#include <QPoint>

platform::ScreenWindowKind WindowSystemAt(QPoint globalPos);
