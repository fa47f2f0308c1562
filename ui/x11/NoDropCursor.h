// The "no drop" pointer: a circle crossed by a diagonal bar, drawn here as a square bitmap,
// 16 pixels at the designed density.
#pragma once

#include <X11/Xlib.h>

namespace ui::x11 {

Cursor CreateNoDropCursor(Display* display, Window root, int size);

}  // namespace ui::x11
