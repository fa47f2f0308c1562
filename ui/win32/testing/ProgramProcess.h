// Starts another Windows program and watches it from outside, as the shell and a user would:
// waits for its main window, asks the window to close or the program to quit, and reads the exit
// status.
#pragma once

#include <string>

#include "ui/Geometry.h"

namespace ui::win32::testing {

// How the starter asks the program's first window to show.
enum class StartShow {
  AsUsual,    // no wish: the program shows its window as it likes
  Minimized,  // as a shortcut set to start minimized asks (SW_SHOWMINNOACTIVE)
};

class ProgramProcess {
 public:
  // Starts the program at path (a Windows path, UTF-8) without a command line.
  explicit ProgramProcess(const std::string& path, StartShow show = StartShow::AsUsual);
  // Ends the program if it still runs.
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return process_ != nullptr; }
  // Waits at most timeoutMs for a visible top-level window of the program; false when none
  // comes.
  bool WaitForWindow(int timeoutMs);
  // Waits at most timeoutMs for a visible top-level window of the program with this title
  // whose client area shows background at its top left corner; false when none comes.
  bool WaitForPaintedWindow(const std::string& title, Color background, int timeoutMs);
  // The window found by WaitForWindow or WaitForPaintedWindow (an HWND), or nullptr.
  void* Window() const { return window_; }
  // Asks the window found by WaitForWindow or WaitForPaintedWindow to close, as its close box
  // does.
  void Close();
  // Posts a quit message to the program's first thread, which ends its message loop.
  void PostQuit();
  // The program's exit status once it ends within timeoutMs, or -1.
  long WaitForExit(int timeoutMs);

 private:
  void* process_ = nullptr;  // the process handle
  unsigned long processId_ = 0;
  unsigned long threadId_ = 0;  // its first thread's
  void* window_ = nullptr;      // its main window
};

}  // namespace ui::win32::testing
