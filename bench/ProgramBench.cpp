// The program as a user meets it: milliseconds from the start of the process to its first
// painted window (median of several starts), and the peak resident memory after a full run.
// On the X display that DISPLAY names, through X11 whatever Wayland compositor there is.
// Usage: program_bench PATH_TO_VELTRUM [STARTS]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ui/Geometry.h"
#include "ui/x11/testing/ProgramProbe.h"

namespace {

using Clock = std::chrono::steady_clock;
using ui::x11::testing::ProgramProbe;

pid_t Start(const char* path) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("VELTRUM_BACKEND", "x11", 1);
    execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_VELTRUM [STARTS]\n", argv[0]);
    return 2;
  }
  const int starts = argc > 2 ? std::atoi(argv[2]) : 10;
  ProgramProbe probe;
  std::vector<double> startupMs;
  long peakKb = 0;
  for (int i = 0; i < starts; ++i) {
    const auto begin = Clock::now();
    const pid_t pid = Start(argv[1]);
    const Window window = probe.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 10000);
    if (window == 0) {
      std::fprintf(stderr, "the window did not appear\n");
      kill(pid, SIGKILL);
      return 1;
    }
    startupMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    probe.Click(window, {40, 16});  // Start
    std::this_thread::sleep_for(std::chrono::seconds(1));
    probe.Click(window, {63, 141});  // browse one square back
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    probe.Close(window);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "the program did not end with status 0\n");
      return 1;
    }
    peakKb = std::max(peakKb, usage.ru_maxrss);
  }
  std::sort(startupMs.begin(), startupMs.end());
  std::printf(
      "start to first painted window: median %.1f ms, fastest %.1f ms, slowest %.1f ms (%d "
      "starts)\n",
      startupMs[startupMs.size() / 2], startupMs.front(), startupMs.back(), starts);
  std::printf("peak resident memory after a run and a browser step: %.1f MB\n", peakKb / 1024.0);
  return 0;
}
