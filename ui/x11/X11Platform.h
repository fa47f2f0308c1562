// What the X11 backend shows beyond ui/Platform.h: the platform for the backend choice
// (ui/linux/BackendChoice.cpp), and for its tests the protocol error count and the X ids behind a
// native window.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "ui/Platform.h"

namespace ui::x11 {

// Connects to the X display that DISPLAY names. Throws ui::PlatformError when there is none.
std::unique_ptr<Platform> OpenX11Platform();

// X protocol errors reported since the program started, over all connections.
int ProtocolErrorCount();

// The X window and display of a window made by this backend's CreateWindow.
Window XWindowOf(NativeWindow& window);
Display* XDisplayOf(NativeWindow& window);

}  // namespace ui::x11
