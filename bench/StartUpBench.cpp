// The program's start-up to its first frame on the screen, on X11 and on Wayland side by side,
// and on X11 over a link with 5 ms of latency each way (a relay in front of the same server).
// The X11 server is the one DISPLAY names, the compositor a headless sway that WAYLAND_DISPLAY
// and SWAYSOCK name (scripts/bench.sh starts both); a benchmark whose server is not given is
// skipped.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "bench/LinkDelay.h"
#include "bench/WatchedProgram.h"
#include "testing/x11/LatencyRelay.h"

namespace {

using ui::x11::testing::LatencyRelay;
using veltrum::bench::kLinkDelay;
using veltrum::bench::WatchedProgram;

// From starting the program until its first frame is on the screen.
void StartUp(benchmark::State& state, WatchedProgram* program) {
  if (program == nullptr) {
    state.SkipWithError("no display server given for this backend (see scripts/bench.sh)");
    return;
  }
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = program->Start(VELTRUM_EXECUTABLE);
    const bool shown = program->WaitForFirstFrame(10000);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    if (!shown) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      state.SkipWithError("the window did not appear");
      return;
    }
    program->Close();
    waitpid(pid, nullptr, 0);
  }
}

void BM_StartUpLocal(benchmark::State& state,
                     const std::function<std::unique_ptr<WatchedProgram>()>& watch) {
  StartUp(state, watch().get());
}
BENCHMARK_CAPTURE(BM_StartUpLocal, x11, [] { return veltrum::bench::WatchOnX11(); })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_StartUpLocal, wayland, veltrum::bench::WatchOnSway)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_StartUpOverLink(benchmark::State& state) {
  LatencyRelay relay(kLinkDelay);
  StartUp(state, veltrum::bench::WatchOnX11(relay.Display()).get());
}
BENCHMARK(BM_StartUpOverLink)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
