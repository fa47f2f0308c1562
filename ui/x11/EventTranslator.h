// Turns X events into the class library's events, for the windows of one connection.
#pragma once

#include <X11/Xlib.h>

#include <unordered_set>

#include "ui/Platform.h"
#include "ui/atspi/AtspiBridge.h"
#include "ui/x11/ClipboardOwner.h"
#include "ui/x11/Connection.h"

namespace ui::x11 {

class EventTranslator {
 public:
  EventTranslator(Connection& connection, ClipboardOwner& clipboard)
      : connection_(connection), clipboard_(clipboard) {}

  // False for events the library does not see: unknown windows, wheel buttons, map and size
  // changes (recorded in the window instead), crossings and focus changes caused by the pointer
  // or by grabs. A change of the desktop's density comes without a window: it concerns them all.
  // A map change or crossing that ends the window's pointer grab is CaptureLost.
  // The clipboard's requests are answered here, wherever the events are read, and give none.
  bool Translate(XEvent& xevent, Event& event);
  // The server time of the latest key press or button press: when the user asked for a copy.
  Time LastInputTime() const { return lastInputTime_; }

 private:
  bool TranslateKey(XKeyEvent& xkey, Event& event);

  Connection& connection_;
  ClipboardOwner& clipboard_;
  Time lastInputTime_ = CurrentTime;
  std::unordered_set<unsigned int> keysDown_;  // keycodes pressed and not yet released
};

// A key event as the screen reader's registry takes it.
atspi::KeyStroke KeyStrokeOf(XKeyEvent& xkey);

}  // namespace ui::x11
