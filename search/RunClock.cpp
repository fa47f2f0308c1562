/*
 * Reads the steady clock, whose epoch is arbitrary, so only differences between readings count.
 */
#include "search/RunClock.h"

#include <chrono>

namespace veltrum {

std::int64_t SteadyRunClock::Milliseconds() {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  // Cuts off the fraction: 1.9 ms reads as 1.
  return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
}

}  // namespace veltrum
