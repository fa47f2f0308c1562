// Registers one window class per program class name and keeps the queue of translated events.
#include "ui/win32/Desktop.h"

#include <algorithm>

#include "ui/Exception.h"
#include "ui/win32/Utf16.h"

namespace ui::win32 {
namespace {

// The program's icon at the size the system uses for windows: the executable's first icon
// (resource 1, the one Explorer shows for the file), or Windows' generic one when it has none.
// Shared, so that the system frees them with the program.
HICON ProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
  const int width = GetSystemMetrics(widthMetric), height = GetSystemMetrics(heightMetric);
  if (HANDLE icon = LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, width, height, LR_SHARED))
    return static_cast<HICON>(icon);
  return static_cast<HICON>(LoadImageW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION),
                                       IMAGE_ICON, width, height, LR_SHARED));
}

}  // namespace

Desktop::~Desktop() {
  for (const std::wstring& name : classes_) UnregisterClassW(name.c_str(), instance);
}

std::wstring Desktop::ClassFor(const std::string& className, WNDPROC procedure) {
  std::wstring name = WideFromUtf8(className.empty() ? std::string("Window") : className);
  if (std::find(classes_.begin(), classes_.end(), name) != classes_.end()) return name;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = ProgramIcon(instance, SM_CXICON, SM_CYICON);
  windowClass.hIconSm = ProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  // No background brush: the back buffer covers every exposed pixel.
  windowClass.hbrBackground = nullptr;
  windowClass.lpszClassName = name.c_str();
  if (RegisterClassExW(&windowClass) == 0) {
    throw PlatformError("cannot register the window class " + className);
  }
  classes_.push_back(name);
  return name;
}

void Desktop::Forget(const NativeWindow* window) {
  events.erase(std::remove_if(events.begin(), events.end(),
                              [window](const Event& event) { return event.window == window; }),
               events.end());
}

int Desktop::TakeStartupShowCommand() {
  if (startupShowTaken_) return SW_SHOW;
  startupShowTaken_ = true;
  // What SW_SHOWDEFAULT means, spelled out, since not every Windows honours that for it.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
}

}  // namespace ui::win32
