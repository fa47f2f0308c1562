// Turns X events into the class library's events, for the windows of one connection.
#pragma once

#include <X11/Xlib.h>

#include <unordered_set>

#include "ui/Platform.h"
#include "ui/atspi/AtspiBridge.h"
#include "ui/x11/Connection.h"

namespace ui::x11 {

class EventTranslator {
 public:
  explicit EventTranslator(Connection& connection) : connection_(connection) {}

  // False for events the library does not see: unknown windows, wheel buttons, map and size
  // changes (recorded in the window instead), crossings and focus changes caused by the pointer
  // or by grabs. A change of the desktop's density comes without a window: it concerns them all.
  // A map change or crossing that ends the window's pointer grab is CaptureLost.
  bool Translate(XEvent& xevent, Event& event);

 private:
  bool TranslateKey(XKeyEvent& xkey, Event& event);

  Connection& connection_;
  std::unordered_set<unsigned int> keysDown_;  // keycodes pressed and not yet released
};

// A key event as the screen reader's registry takes it.
atspi::KeyStroke KeyStrokeOf(XKeyEvent& xkey);

}  // namespace ui::x11
