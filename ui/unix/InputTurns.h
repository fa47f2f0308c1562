// The turns that the Unix platforms' wait gives the window system's events and a screen
// reader's actions.
#pragma once

#include <functional>
#include <utility>

#include "ui/Platform.h"
#include "ui/unix/ReaderRequests.h"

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
  bool Next(ReaderRequests& reader, Event& event,
            const std::function<bool(Event&)>& nextWindowEvent);
  // The screen reader's next action for a window that still exists.
  bool TakeRequest(ReaderRequests& reader, Event& event);

 private:
  WindowExists windowExists_;
  bool requestsTurn_ = false;  // the last event came from the window system
};

}  // namespace ui::unixdesktop
