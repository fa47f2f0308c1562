// Reads an area of an X window back as colours, for tests and probes that compare what is on
// the screen.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "ui/Geometry.h"

namespace ui::x11::testing {

// The area's pixels row by row, or an empty vector when the server cannot give them (the
// window is gone or not viewable, or the area lies outside it).
std::vector<Color> ReadWindowPixels(Display* display, Window window, const Rect& area);

}  // namespace ui::x11::testing
