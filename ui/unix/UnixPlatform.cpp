#include "ui/unix/UnixPlatform.h"

#include <poll.h>

#include <algorithm>

#include "ui/SystemColors.h"
#include "ui/unix/UnixDesktop.h"

namespace ui::unixdesktop {
namespace {

// What poll() may wait of a wait for timeoutMs (negative: for ever, -1) that ends at deadline (in
// SteadyMs): never less than 0.
int WaitLeftMs(int timeoutMs, std::int64_t deadline) {
  if (timeoutMs < 0) return -1;
  return static_cast<int>(std::max<std::int64_t>(0, deadline - SteadyMs()));
}

}  // namespace

bool UnixPlatform::WaitEvent(Event& event, int timeoutMs) {
  ReaderRequests& reader = Reader();
  reader.RequestsDone();
  const std::int64_t deadline = SteadyMs() + timeoutMs;
  const auto nextWindowEvent = [this](Event& next) { return NextWindowEvent(next); };
  while (true) {
    if (turns_.Next(reader, event, nextWindowEvent)) return true;
    int waitMs = WaitLeftMs(timeoutMs, deadline);
    if (!PrepareWait(waitMs)) continue;
    // The bridge wakes the wait for a screen reader's action, or when it starts listening (then
    // the form publishes its first snapshot at the idle moment that follows). poll() passes over
    // a negative descriptor.
    const int wake = reader.WakeFd();
    short ownEvents = 0;
    const int own = OwnFd(ownEvents);
    pollfd fds[3] = {{DisplayFd(), POLLIN, 0}, {wake, POLLIN, 0}, {own, ownEvents, 0}};
    const int ready = poll(fds, 3, waitMs);
    const bool windowEvents =
        FinishWait(ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP)));
    if (ready > 0 && (fds[1].revents & POLLIN)) {
      DrainWake(wake);
      // Woken without a request: the bridge started listening.
      if (!windowEvents) return turns_.TakeRequest(reader, event);
    }
    if (!windowEvents && timeoutMs >= 0 && SteadyMs() >= deadline) return false;
  }
}

int UnixPlatform::OwnFd(short& events) {
  events = 0;
  return -1;
}

bool UnixPlatform::PrepareWait(int&) {
  return true;
}

bool UnixPlatform::FinishWait(bool displayReady) {
  return displayReady;
}

std::int64_t UnixPlatform::NowMs() {
  return SteadyMs();
}

std::string UnixPlatform::ExecutablePath() {
  return unixdesktop::ExecutablePath();
}

Color UnixPlatform::SystemColorValue(SystemColor name) {
  const Color value = DefaultSystemColor(name);
  return {value.r, value.g, value.b};
}

std::string UnixPlatform::DecimalSeparator() {
  return unixdesktop::DecimalSeparator();
}

}  // namespace ui::unixdesktop
