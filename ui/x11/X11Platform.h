// What the X11 backend shows beyond ui/Platform.h, for its tests: the protocol error count and
// the X ids behind a native window.
#pragma once

#include <X11/Xlib.h>

#include "ui/Platform.h"

namespace ui::x11 {

// X protocol errors reported since the program started, over all connections.
int ProtocolErrorCount();

// The X window and display of a window made by this backend's CreateWindow.
Window XWindowOf(NativeWindow& window);
Display* XDisplayOf(NativeWindow& window);

}  // namespace ui::x11
