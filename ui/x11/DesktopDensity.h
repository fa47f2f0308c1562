// The desktop's pixel density on X11: the Xft.dpi resource in the root window's
// RESOURCE_MANAGER property, which desktops set when the user picks a display scale. The size
// that the server reports for the screen is often wrong, so it is not used.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace ui::x11 {

// Xft.dpi from the text of a resource database, rounded to whole pixels per inch and kept
// within a quarter and ten times the designed 96; 96 when it is missing or not a positive number.
int PixelsPerInchFromResources(const std::string& resources);

// The same, read from the root window's RESOURCE_MANAGER property as it is now.
int ReadDesktopPixelsPerInch(Display* display, Window root);

}  // namespace ui::x11
