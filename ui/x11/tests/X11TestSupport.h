// Helpers for the X11 backend tests: a fixture with an open platform, pumping events until one
// arrives, sending synthetic X events and reading properties and pixels back. Tests include X
// headers only through this one, so that GoogleTest comes first.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testing/x11/ProgramProbe.h"
#include "ui/Platform.h"
#include "ui/x11/X11Platform.h"
#include "ui/x11/tests/XHeaders.h"

namespace ui::x11::testing {

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override;

  // Creates the window, shows it and waits until it is mapped.
  std::unique_ptr<NativeWindow> ShowWindow(const WindowSpec& request);
  // Lets the server handle all requests made so far and drops the events that result.
  void SyncAndDrain(NativeWindow& window);
  // Pumps events until one satisfies accept; false when the platform goes quiet first.
  bool WaitFor(Event& event, const std::function<bool(const Event&)>& accept);

  std::unique_ptr<Platform> platform;
};

WindowSpec SampleRequest();

void SendKey(Display* display, Window window, unsigned long keysym, bool press, unsigned state);
void SendButton(Display* display, Window window, unsigned button, bool press, Point at);
void SendExpose(Display* display, Window window, const Rect& area);

// Format-32 items of a property as longs, or empty when the property is missing.
std::vector<long> LongsProperty(Display* display, Window window, const char* name);
std::string StringProperty(Display* display, Window window, const char* name);

// The colours of the window's pixels, read from the screen.
class ScreenPixels {
 public:
  ScreenPixels(Display* display, Window window, const Rect& area);
  ~ScreenPixels();
  Color At(int x, int y) const;  // window coordinates

 private:
  XImage* image_;
  Rect area_;
};

}  // namespace ui::x11::testing
