// The pixel density of the desktop and of a window, and a window's outer size at a density.
// The functions of Windows 10 that give them are looked up at run time, so that the program
// still starts on older systems, where the screen's logical pixels per inch stand in.
#pragma once

#include "ui/Geometry.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

// The system's DPI: the density new windows are laid out at.
int SystemPixelsPerInch();
// The DPI of the screen the window is on.
int WindowPixelsPerInch(HWND window);
// The window rectangle that holds a client area of width by height, with the frame and caption
// that style gives at pixelsPerInch, with the client area's top left at the origin.
RECT OuterRectFor(int width, int height, DWORD style, DWORD extendedStyle, int pixelsPerInch);

}  // namespace ui::win32
