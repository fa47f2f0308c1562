// The program as a user meets it, on X11 and on Wayland side by side: milliseconds from the start
// of the process to its first frame on the screen (median of several starts), and the peak
// resident memory of a whole run (Start, the 880 squares drawn, a browser step, the close).
// The starts take turns between the backends, so that both meet the same load. X11 is measured
// where DISPLAY is set, Wayland where a headless sway is given (WAYLAND_DISPLAY and SWAYSOCK;
// scripts/bench.sh starts both). Usage: program_bench PATH_TO_VELTRUM [STARTS]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "bench/WatchedProgram.h"

namespace {

using Clock = std::chrono::steady_clock;
using veltrum::bench::WatchedProgram;

struct Figures {
  std::unique_ptr<WatchedProgram> program;
  std::vector<double> startUpMs;
  std::vector<double> peakMb;
};

// One start: the time to the first frame and the run's peak memory; false when it failed.
bool MeasureOnce(const char* path, Figures& figures) {
  WatchedProgram& program = *figures.program;
  const auto begin = Clock::now();
  const pid_t pid = program.Start(path);
  if (!program.WaitForFirstFrame(10000)) {
    std::fprintf(stderr, "%s: the window did not appear\n", program.Backend().c_str());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
  }
  figures.startUpMs.push_back(
      std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  program.PressStart();
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the run takes a tenth of that
  program.StepBack();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  program.Close();
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s: the program did not end with status 0\n", program.Backend().c_str());
    return false;
  }
  figures.peakMb.push_back(usage.ru_maxrss / 1024.0);
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_VELTRUM [STARTS]\n", argv[0]);
    return 2;
  }
  const int starts = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  std::vector<Figures> backends;
  if (auto x11 = veltrum::bench::WatchOnX11()) backends.push_back({std::move(x11), {}, {}});
  if (auto wayland = veltrum::bench::WatchOnSway())
    backends.push_back({std::move(wayland), {}, {}});
  if (backends.empty()) {
    std::fprintf(stderr,
                 "no display server given: set DISPLAY, or WAYLAND_DISPLAY and SWAYSOCK "
                 "of a headless sway (scripts/bench.sh does both)\n");
    return 1;
  }
  for (int i = 0; i < starts; ++i)
    for (Figures& figures : backends)
      if (!MeasureOnce(argv[1], figures)) return 1;

  for (const Figures& figures : backends) {
    const auto [fastest, slowest] =
        std::minmax_element(figures.startUpMs.begin(), figures.startUpMs.end());
    std::printf(
        "%-7s start to first frame: median %.1f ms, fastest %.1f ms, slowest %.1f ms (%d "
        "starts)\n",
        figures.program->Backend().c_str(), Median(figures.startUpMs), *fastest, *slowest, starts);
    std::printf("%-7s peak resident memory of a run: median %.1f MB, largest %.1f MB\n",
                figures.program->Backend().c_str(), Median(figures.peakMb),
                *std::max_element(figures.peakMb.begin(), figures.peakMb.end()));
  }
  return 0;
}
