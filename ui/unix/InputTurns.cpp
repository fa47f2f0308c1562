/*
 * Next draws on two event sources and keeps in requestsTurn_ which of them goes first on the
 * following call; the two free functions serve the poll() made between calls.
 */
#include "ui/unix/InputTurns.h"

#include <unistd.h>

#include <algorithm>

#include "ui/atspi/AtspiBridge.h"
#include "ui/unix/UnixDesktop.h"

namespace ui::unixdesktop {

bool InputTurns::Next(atspi::Bridge& bridge, Event& event,
                      const std::function<bool(Event&)>& nextWindowEvent) {
  if (requestsTurn_ && TakeRequest(bridge, event)) return true;
  requestsTurn_ = nextWindowEvent(event);
  return requestsTurn_ || TakeRequest(bridge, event);
}

bool InputTurns::TakeRequest(atspi::Bridge& bridge, Event& event) {
  requestsTurn_ = false;
  while (bridge.TakeRequest(event)) {
    if (windowExists_(event.window)) return true;
  }
  return false;
}

int WaitLeftMs(int timeoutMs, std::int64_t deadline) {
  if (timeoutMs < 0) return -1;
  // A deadline 200 ms past gives 0 and not -200, which poll() would take as no limit.
  return static_cast<int>(std::max<std::int64_t>(0, deadline - SteadyMs()));
}

void DrainWake(int wakeFd) {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t read = ::read(wakeFd, &count, sizeof count);
}

}  // namespace ui::unixdesktop
