// The program's start-up to a painted window, on the local display and over a link with 5 ms of
// latency each way (a relay in front of the same server). Needs an X display (DISPLAY).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/LinkDelay.h"
#include "ui/x11/testing/LatencyRelay.h"
#include "ui/x11/testing/ProgramProbe.h"

namespace {

using ui::x11::testing::LatencyRelay;
using veltrum::bench::kLinkDelay;

// From starting the program until its window is on the screen and painted, seen from a direct
// connection; the program itself connects to display, named on its command line so that it opens
// the window through X11 wherever it runs.
void StartUp(benchmark::State& state, const std::string& display) {
  ui::x11::testing::ProgramProbe probe;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
      execl(VELTRUM_EXECUTABLE, VELTRUM_EXECUTABLE, "--display", display.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    const Window window = probe.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 10000);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    if (window == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      state.SkipWithError("the window did not appear");
      return;
    }
    probe.Close(window);
    waitpid(pid, nullptr, 0);
  }
}

void BM_StartUpLocal(benchmark::State& state) {
  StartUp(state, std::getenv("DISPLAY"));
}
BENCHMARK(BM_StartUpLocal)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_StartUpOverLink(benchmark::State& state) {
  LatencyRelay relay(kLinkDelay);
  StartUp(state, relay.Display());
}
BENCHMARK(BM_StartUpOverLink)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
