/*
 * Drives an sd-bus connection by hand around poll. WaitUntilReady alternates ProcessAll, which
 * drains the work at hand, with WaitForBusOrStop, which sleeps until there is more or a limit
 * passes. Limits are measured on the monotonic clock, so setting the wall clock does not change a
 * wait.
 */
#include "ui/atspi/BusWaits.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace ui::atspi {
namespace {

std::int64_t MonotonicUs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

bool ProcessAll(sd_bus* bus) {
  int processed;
  while ((processed = Sd().sd_bus_process(bus, nullptr)) > 0) {
  }
  return processed >= 0;
}

bool WaitForBusOrStop(sd_bus* bus, int stopFd, int limitMs) {
  int timeout = limitMs;
  // sd-bus's deadline is in monotonic microseconds, as clock_gettime gives them.
  std::uint64_t due = 0;
  if (Sd().sd_bus_get_timeout(bus, &due) >= 0 && due != UINT64_MAX) {
    const std::int64_t left =
        std::max<std::int64_t>(0, static_cast<std::int64_t>(due) - MonotonicUs());
    // Rounded up, so that 1 microsecond left waits 1 ms instead of spinning at 0; the cap of a
    // minute keeps the cast within int.
    const int dueMs = static_cast<int>(std::min<std::int64_t>((left + 999) / 1000, 60000));
    timeout = timeout < 0 ? dueMs : std::min(timeout, dueMs);
  }
  pollfd fds[2] = {{Sd().sd_bus_get_fd(bus), static_cast<short>(Sd().sd_bus_get_events(bus)), 0},
                   {stopFd, POLLIN, 0}};
  // An interrupted wait is an ordinary wake-up; other failures count as stop, so that callers do
  // not loop on them.
  if (poll(fds, 2, timeout) < 0) return errno != EINTR;
  return (fds[1].revents & POLLIN) != 0;
}

bool WaitUntilReady(sd_bus* bus, int stopFd, int limitMs) {
  const std::int64_t deadline = MonotonicUs() + std::int64_t{limitMs} * 1000;
  while (true) {
    if (!ProcessAll(bus)) return false;
    if (Sd().sd_bus_is_ready(bus) > 0) return true;
    const std::int64_t left = deadline - MonotonicUs();
    if (left <= 0) return false;
    if (WaitForBusOrStop(bus, stopFd, static_cast<int>((left + 999) / 1000))) return false;
  }
}

void CloseBus(sd_bus* bus) {
  if (bus == nullptr) return;
  Sd().sd_bus_close(bus);
  Sd().sd_bus_unref(bus);
}

}  // namespace ui::atspi
