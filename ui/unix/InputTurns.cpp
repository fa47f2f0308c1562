/*
 * Alternates two event sources through one flag: Next sets requestsTurn_ from the window system's
 * answer, and TakeRequest clears it, whether or not it finds an action.
 */
#include "ui/unix/InputTurns.h"

namespace ui::unixdesktop {

bool InputTurns::Next(ReaderRequests& reader, Event& event,
                      const std::function<bool(Event&)>& nextWindowEvent) {
  if (requestsTurn_ && TakeRequest(reader, event)) return true;
  requestsTurn_ = nextWindowEvent(event);
  // With no window event there, a queued action goes out even out of turn.
  return requestsTurn_ || TakeRequest(reader, event);
}

bool InputTurns::TakeRequest(ReaderRequests& reader, Event& event) {
  requestsTurn_ = false;
  while (reader.TakeRequest(event)) {
    if (windowExists_(event.window)) return true;
  }
  return false;
}

}  // namespace ui::unixdesktop
