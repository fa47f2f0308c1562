// Reads pixels with GetPixel on the window's DC and posts mouse messages to the window.
#include "ui/win32/testing/WindowProbe.h"

#include "ui/win32/Win32Platform.h"

namespace ui::win32::testing {

// Lets a test read what a window shows, click it with posted messages and run the application
// until a condition holds. PostClick merely queues its messages, so their effect shows after
// pumping, as PumpUntil does.
Color ScreenPixel(NativeWindow& window, Point at) {
  HWND handle = WindowHandleOf(window);
  HDC screen = GetDC(handle);
  const COLORREF pixel = GetPixel(screen, at.x, at.y);
  ReleaseDC(handle, screen);
  return {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
}

void PostClick(NativeWindow& window, Point at) {
  HWND handle = WindowHandleOf(window);
  const LPARAM position = MAKELPARAM(at.x, at.y);
  PostMessageW(handle, WM_MOUSEMOVE, 0, position);
  PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, position);
  PostMessageW(handle, WM_LBUTTONUP, 0, position);
}

// The condition is tested before the clock, so one that already holds succeeds even with a timeout
// of 0.
bool PumpUntil(TApplication& application, const std::function<bool()>& done, int timeoutMs) {
  Platform& platform = application.GetPlatform();
  const std::int64_t deadline = platform.NowMs() + timeoutMs;
  while (!done()) {
    if (platform.NowMs() >= deadline) return false;
    application.HandleMessage(10);
  }
  return true;
}

}  // namespace ui::win32::testing
