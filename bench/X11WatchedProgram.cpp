/*
 * Runs the program in a forked child on an X11 display and acts on its window through a separate
 * probe. WaitForFirstFrame has to succeed after each Start, since it finds the window that the
 * clicks and the close request go to. Only the child is pointed at programDisplay_; the probe is
 * not given it.
 */
#include <stdlib.h>
#include <unistd.h>

#include "bench/WatchedProgram.h"
#include "testing/x11/ProgramProbe.h"
#include "ui/Geometry.h"

namespace veltrum::bench {
namespace {

class X11WatchedProgram : public WatchedProgram {
 public:
  explicit X11WatchedProgram(std::string programDisplay)
      : programDisplay_(std::move(programDisplay)) {}

  std::string Backend() const override { return "x11"; }

  pid_t Start(const std::string& path) override {
    // Drops the window of an earlier start, which is not this child's.
    window_ = 0;
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("DISPLAY", programDisplay_.c_str(), 1);
      setenv("VELTRUM_BACKEND", "x11", 1);
      unsetenv("WAYLAND_DISPLAY");
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails; skips the exit handlers and stdio buffers copied from the
      // parent.
      _exit(127);
    }
    return pid;
  }

  bool WaitForFirstFrame(int timeoutMs) override {
    window_ = probe_.WaitForPaintedWindow("Veltrum", ui::colors::Cream, timeoutMs);
    return window_ != 0;
  }

  // Where the controls are at 96 dpi.
  void PressStart() override { probe_.Click(window_, {40, 16}); }
  void StepBack() override { probe_.Click(window_, {63, 141}); }
  void Close() override { probe_.Close(window_); }

 private:
  std::string programDisplay_;
  ui::x11::testing::ProgramProbe probe_;
  Window window_ = 0;
};

}  // namespace

std::unique_ptr<WatchedProgram> WatchOnX11(const std::string& programDisplay) {
  const char* display = getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return nullptr;
  return std::make_unique<X11WatchedProgram>(programDisplay.empty() ? display : programDisplay);
}

}  // namespace veltrum::bench
