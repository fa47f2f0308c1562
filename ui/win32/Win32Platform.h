// What the Win32 backend shows beyond ui/Platform.h, for its tests: the window handle and the
// screen readers' bridge behind a native window.
#pragma once

#include <memory>

#include "ui/Platform.h"
#include "ui/win32/WindowsHeaders.h"
#include "ui/win32/uia/AccessibleBridge.h"

namespace ui::win32 {

// The handle of a window made by this backend's CreateWindow.
HWND WindowHandleOf(NativeWindow& window);
std::shared_ptr<AccessibleBridge> AccessibleBridgeOf(NativeWindow& window);

}  // namespace ui::win32
