// What the Win32 backend shows beyond ui/Platform.h, for its tests: the window handle behind a
// native window.
#pragma once

#include "ui/Platform.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

// The handle of a window made by this backend's CreateWindow.
HWND WindowHandleOf(NativeWindow& window);

}  // namespace ui::win32
