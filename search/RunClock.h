// The clock that times a run: monotonic, in whole milliseconds, and replaceable in tests.
#pragma once

#include <cstdint>

namespace veltrum {

class RunClock {
 public:
  virtual ~RunClock() = default;
  // Never less than a reading before it.
  virtual std::int64_t Milliseconds() = 0;
};

// Steady time, which does not jump when the system time is set during a run.
class SteadyRunClock final : public RunClock {
 public:
  std::int64_t Milliseconds() override;
};

}  // namespace veltrum
