// Reads pixels from the window's DC (GetPixel, or a copy into a 32-bit bitmap for an area) and
// posts mouse messages to the window.
#include "testing/win32/WindowProbe.h"

#include <cstdint>

#include "ui/win32/TopDownBitmap.h"
#include "ui/win32/Win32Platform.h"

namespace ui::win32::testing {

// Returns one pixel straight from the DC; GetPixel gives a COLORREF laid out as 0x00BBGGRR, hence
// the macros instead of the shifts that ScreenPixels needs.
Color ScreenPixel(NativeWindow& window, Point at) {
  HWND handle = WindowHandleOf(window);
  HDC screen = GetDC(handle);
  const COLORREF pixel = GetPixel(screen, at.x, at.y);
  ReleaseDC(handle, screen);
  return {GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)};
}

std::vector<Color> ScreenPixels(NativeWindow& window, const Rect& area) {
  HWND handle = WindowHandleOf(window);
  HDC screen = GetDC(handle);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateTopDownBitmap(memory, area.width, area.height, &bits);
  std::vector<Color> pixels;
  if (bitmap != nullptr && bits != nullptr) {
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, area.width, area.height, screen, area.left, area.top, SRCCOPY);
    // GDI may batch calls, so the copy must be flushed before the program reads the bitmap's
    // memory directly.
    GdiFlush();
    const auto* values = static_cast<const DWORD*>(bits);
    // A 32-bit row needs no padding, so pixel (x, y) of the area is values[y * width + x]: in an
    // area 10 wide, (3, 2) is entry 23.
    for (int i = 0; i < area.width * area.height; ++i) {
      const DWORD value = values[i];  // 0x00RRGGBB
      pixels.push_back({static_cast<std::uint8_t>((value >> 16) & 0xFF),
                        static_cast<std::uint8_t>((value >> 8) & 0xFF),
                        static_cast<std::uint8_t>(value & 0xFF)});
    }
    // A bitmap can't be deleted while a DC has it selected, so the old one goes back in first.
    SelectObject(memory, previous);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(handle, screen);
  return pixels;
}

void PostClick(NativeWindow& window, Point at) {
  HWND handle = WindowHandleOf(window);
  // x goes in the low word and y in the high word: (5, 7) becomes 0x00070005.
  const LPARAM position = MAKELPARAM(at.x, at.y);
  PostMessageW(handle, WM_MOUSEMOVE, 0, position);
  // wParam tells which buttons are down after the event, so the press carries MK_LBUTTON and the
  // release 0. The messages are only queued here; the window sees them once its thread handles
  // messages, for example in PumpUntil.
  PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, position);
  PostMessageW(handle, WM_LBUTTONUP, 0, position);
}

bool PumpUntil(TApplication& application, const std::function<bool()>& done, int timeoutMs) {
  Platform& platform = application.GetPlatform();
  const std::int64_t deadline = platform.NowMs() + timeoutMs;
  // done() is asked before the clock, so a condition that already holds gives true even with a
  // timeout of 0. The deadline is looked at only between calls of HandleMessage, so a slow handler
  // can overrun it.
  while (!done()) {
    if (platform.NowMs() >= deadline) return false;
    application.HandleMessage(10);
  }
  return true;
}

}  // namespace ui::win32::testing

namespace ui {

void PrintTo(const Color& color, std::ostream* out) {
  *out << '(' << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ')';
}

}  // namespace ui
