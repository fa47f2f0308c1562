// Starts another Windows program and watches it from outside, as the shell and a user would:
// waits for its painted main window, asks the window to close and reads the exit status.
#pragma once

#include <string>

#include "ui/Geometry.h"

namespace ui::win32::testing {

class ProgramProcess {
 public:
  // Starts the program at path (a Windows path, UTF-8) without a command line.
  explicit ProgramProcess(const std::string& path);
  // Ends the program if it still runs.
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return process_ != nullptr; }
  // Waits at most timeoutMs for a visible top-level window of the program with this title
  // whose client area shows background at its top left corner; false when none comes.
  bool WaitForPaintedWindow(const std::string& title, Color background, int timeoutMs);
  // Asks the window found by WaitForPaintedWindow to close, as its close box does.
  void Close();
  // The program's exit status once it ends within timeoutMs, or -1.
  long WaitForExit(int timeoutMs);

 private:
  void* process_ = nullptr;  // the process handle
  unsigned long processId_ = 0;
  void* window_ = nullptr;  // its main window
};

}  // namespace ui::win32::testing
