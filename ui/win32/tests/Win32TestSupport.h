// Shared pieces of the Win32 backend tests: an open platform, a window request, and reading a
// window's pixels back (through testing/win32/WindowProbe.h).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "testing/win32/WindowProbe.h"
#include "ui/Platform.h"
#include "ui/ProcessServices.h"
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
    return testing::ScreenPixel(window, {x, y});
  }
  // The pixels of area of the client area as they are on the screen, row by row.
  static std::vector<Color> ClientPixels(NativeWindow& window, const Rect& area) {
    return testing::ScreenPixels(window, area);
  }

  std::unique_ptr<Platform> platform;
};

}  // namespace ui::win32
