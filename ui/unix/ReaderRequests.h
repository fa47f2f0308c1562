// What the Unix platforms' wait asks of a screen reader's bridge: the actions it was asked for,
// and the descriptor that wakes the wait for them. The AT-SPI2 bridge (ui/atspi/) provides it.
#pragma once

#include "ui/Platform.h"

namespace ui::unixdesktop {

class ReaderRequests {
 public:
  // Readable when the window's thread has something to pick up: a request (TakeRequest) or the
  // start of listening. The window's thread polls it with its other input and reads it empty.
  // Negative when there is nothing to wait for.
  virtual int WakeFd() const = 0;
  // The window's thread: the next action that assistive technology asked for, as an event.
  virtual bool TakeRequest(Event& event) = 0;
  // The window's thread, waiting for input again: the actions it took are carried out, so that
  // the same ones may be asked for again.
  virtual void RequestsDone() = 0;

 protected:
  ~ReaderRequests() = default;
};

}  // namespace ui::unixdesktop
