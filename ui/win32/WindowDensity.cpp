/*
 * Finds pixel densities by trying user32 functions by name and falling back step by step: a
 * window's DPI gives way to the system's, that to the screen DC's LOGPIXELSY, and that to 96. Each
 * lookup sits in a function-local static, so it runs once and a missing function is remembered as
 * nullptr.
 */
#include "ui/win32/WindowDensity.h"

namespace ui::win32 {
namespace {

using GetDpiForSystemFunction = UINT(WINAPI*)();
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// A function of user32, or nullptr where this Windows has none by that name.
template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int ScreenLogicalPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace

int SystemPixelsPerInch() {
  static const auto getDpiForSystem = User32Function<GetDpiForSystemFunction>("GetDpiForSystem");
  if (getDpiForSystem != nullptr) return static_cast<int>(getDpiForSystem());
  return ScreenLogicalPixelsPerInch();
}

int WindowPixelsPerInch(HWND window) {
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    const UINT dpi = getDpiForWindow(window);
    // GetDpiForWindow gives 0 for an invalid handle, and the system's density then stands in.
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemPixelsPerInch();
}

RECT OuterRectFor(int width, int height, DWORD style, DWORD extendedStyle, int pixelsPerInch) {
  static const auto adjustForDpi =
      User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  RECT outer{0, 0, width, height};
  if (adjustForDpi != nullptr) {
    adjustForDpi(&outer, style, FALSE, extendedStyle, static_cast<UINT>(pixelsPerInch));
  } else {
    // This older call takes no density, so pixelsPerInch has no effect on this branch.
    AdjustWindowRectEx(&outer, style, FALSE, extendedStyle);
  }
  // With a frame, left and top are negative, so the outer width is right - left, not right.
  return outer;
}

}  // namespace ui::win32
