#pragma once
// The private X server of the X11 tests.
bool XServerRunning();
