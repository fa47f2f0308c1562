// The "no drop" pointer: a circle crossed by a diagonal bar, drawn here as a 16x16 bitmap.
#pragma once

#include <X11/Xlib.h>

namespace ui::x11 {

Cursor CreateNoDropCursor(Display* display, Window root);

}  // namespace ui::x11
