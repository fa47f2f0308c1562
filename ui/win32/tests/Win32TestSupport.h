// Shared pieces of the Win32 backend tests: an open platform, a window request, and reading a
// window's pixels and handle back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "ui/Platform.h"
#include "ui/win32/Win32Platform.h"

namespace ui::win32 {

class Win32Test : public ::testing::Test {
 protected:
  Win32Test() : platform(OpenPlatform()) {}

  static WindowSpec Request(const Rect& bounds, bool fixedSize = true) {
    WindowSpec request;
    request.title = "Backend test";
    request.className = "BackendTest";
    request.bounds = bounds;
    request.fixedSize = fixedSize;
    return request;
  }

  // A window shown and painted once, ready for drawing and reading back.
  std::unique_ptr<NativeWindow> ShownWindow(const Rect& bounds) {
    auto window = platform->CreateWindow(Request(bounds));
    window->Show();
    Drain();
    return window;
  }

  // Handles whatever is waiting, and drops the events.
  void Drain() {
    Event event;
    while (platform->WaitEvent(event, 0)) {
    }
  }

  // Handles messages until an event of type comes for window, or a second passes.
  bool NextEvent(Event::Type type, Event& event) {
    const std::int64_t deadline = platform->NowMs() + 1000;
    while (platform->NowMs() < deadline) {
      if (platform->WaitEvent(event, 50) && event.type == type) return true;
    }
    return false;
  }

  static Color PixelAt(NativeWindow& window, int x, int y) {
    return ClientPixels(window, {x, y, 1, 1}).front();
  }

  // The pixels of area of the client area as they are on the screen, row by row.
  static std::vector<Color> ClientPixels(NativeWindow& window, const Rect& area) {
    HWND handle = WindowHandleOf(window);
    HDC screen = GetDC(handle);
    std::vector<Color> pixels;
    for (int y = area.top; y < area.Bottom(); ++y) {
      for (int x = area.left; x < area.Right(); ++x) {
        const COLORREF pixel = GetPixel(screen, x, y);
        pixels.push_back({GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)});
      }
    }
    ReleaseDC(handle, screen);
    return pixels;
  }

  std::unique_ptr<Platform> platform;
};

}  // namespace ui::win32

namespace ui {

inline std::ostream& operator<<(std::ostream& out, const Color& color) {
  return out << '(' << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ')';
}

}  // namespace ui
