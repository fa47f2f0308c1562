// The window's thread waits alike on X11 and Wayland: for the window system's events and a screen
// reader's actions, taken in turn, until a deadline. These are the pieces both waits share.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "ui/Platform.h"

namespace ui::atspi {
class Bridge;
}

namespace ui::unixdesktop {

// The user's input and a screen reader's actions take turns: after an event of the window
// system, a waiting action goes first; otherwise the window system's events do, so that a close
// or a click waits for one action at most, however many are queued.
class InputTurns {
 public:
  // Whether a window the platform made still exists: actions for one that has gone are dropped.
  using WindowExists = std::function<bool(const NativeWindow*)>;
  explicit InputTurns(WindowExists windowExists) : windowExists_(std::move(windowExists)) {}

  // The next event that is there without waiting, whoever's turn it is; nextWindowEvent gives
  // the window system's next one, if any.
  bool Next(atspi::Bridge& bridge, Event& event,
            const std::function<bool(Event&)>& nextWindowEvent);
  // The screen reader's next action for a window that still exists.
  bool TakeRequest(atspi::Bridge& bridge, Event& event);

 private:
  WindowExists windowExists_;
  bool requestsTurn_ = false;  // the last event came from the window system
};

// What poll() may wait of a wait for timeoutMs (negative: for ever, -1) that ends at deadline (in
// SteadyMs): never less than 0.
int WaitLeftMs(int timeoutMs, std::int64_t deadline);

// Reads the screen reader's wake descriptor empty, once poll() has found it readable.
void DrainWake(int wakeFd);

}  // namespace ui::unixdesktop
