// The one kind of bitmap the backend draws into and reads: 32 bits a pixel, rows from the top.
#pragma once

#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

// A width x height bitmap compatible with dc whose pixels, 0x00RRGGBB (0xAARRGGBB for an icon's
// colours), the program can reach at *bits; nullptr when Windows cannot make it. The caller
// deletes it with DeleteObject.
HBITMAP CreateTopDownBitmap(HDC dc, int width, int height, void** bits);

}  // namespace ui::win32
