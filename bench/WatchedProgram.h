// The program started on one backend and watched from outside, as a user meets it: when its
// first frame is on the screen, Start and a browser step by the user's input, and the close
// request. Each backend's display server is the one the environment names.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace veltrum::bench {

class WatchedProgram {
 public:
  virtual ~WatchedProgram() = default;
  // "x11" or "wayland".
  virtual std::string Backend() const = 0;
  // Starts the program at path on this backend only.
  virtual pid_t Start(const std::string& path) = 0;
  // Waits at most timeoutMs for the started program's first frame to reach the screen.
  virtual bool WaitForFirstFrame(int timeoutMs) = 0;
  // Presses Start, and after the run steps the browser one square back.
  virtual void PressStart() = 0;
  virtual void StepBack() = 0;
  // Asks the window to close, as its title bar's close button does.
  virtual void Close() = 0;
};

// X11 on the display in DISPLAY: the window is seen painted (its background at its top left)
// through a connection of its own, clicked through XTest and closed with WM_DELETE_WINDOW.
// programDisplay, when given, is the display the program itself connects to (a relay in front
// of the same server). Null when DISPLAY is not set.
std::unique_ptr<WatchedProgram> WatchOnX11(const std::string& programDisplay = "");

// Wayland on a headless sway, named by WAYLAND_DISPLAY and SWAYSOCK: the first frame is the
// moment sway maps the window, which it does once the window's first buffer has arrived and
// announces on its IPC with the client's pid; keys come from a virtual keyboard (wtype), the
// close request from swaymsg. Null when either variable is not set.
std::unique_ptr<WatchedProgram> WatchOnSway();

}  // namespace veltrum::bench
