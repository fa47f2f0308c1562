// An artificial load for the window benchmarks: a thread that spins until it is destroyed, as
// another program's build busy on the other core of a two-core machine.
#pragma once

#include <atomic>
#include <thread>

namespace veltrum::bench {

class BusyLoop {
 public:
  BusyLoop()
      : thread_([this] {
          while (!stop_.load(std::memory_order_relaxed)) {
          }
        }) {}
  ~BusyLoop() {
    stop_ = true;
    thread_.join();
  }
  BusyLoop(const BusyLoop&) = delete;
  BusyLoop& operator=(const BusyLoop&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;  // after stop_, which it reads from its first moment
};

}  // namespace veltrum::bench
