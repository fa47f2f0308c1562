// An artificial load for the window benchmarks: a thread that spins on the machine's last core
// until it is destroyed, as another program's build does on the other core of a two-core machine.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <thread>

namespace veltrum::bench {

class BusyLoop {
 public:
  BusyLoop()
      : thread_([this] {
          while (!stop_.load(std::memory_order_relaxed)) {
          }
        }) {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > 1) {
      cpu_set_t last;
      CPU_ZERO(&last);
      CPU_SET(cores - 1, &last);
      pthread_setaffinity_np(thread_.native_handle(), sizeof last, &last);
    }
  }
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
