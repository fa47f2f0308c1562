// What the Win32 backend shows beyond ui/Platform.h, for its tests: the window handle and the
// screen readers' bridge behind a native window, and the running program's path without an open
// platform.
#pragma once

#include <memory>
#include <string>

#include "ui/Platform.h"
#include "ui/win32/WindowsHeaders.h"
#include "ui/win32/uia/AccessibleBridge.h"

namespace ui::win32 {

// The handle of a window made by this backend's CreateWindow.
HWND WindowHandleOf(NativeWindow& window);
std::shared_ptr<AccessibleBridge> AccessibleBridgeOf(NativeWindow& window);
// The full path of the program this process runs, in UTF-8 (Platform::ExecutablePath).
std::string RunningProgramPath();

}  // namespace ui::win32
