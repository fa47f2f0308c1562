// Starts another Windows program and watches it from outside, as the shell, a command prompt or
// a user would: gives it arguments, environment variables and standard handles, waits for its
// main window, asks the window to close or the program to quit, and reads the exit status.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/Geometry.h"

namespace ui::win32::testing {

// How the starter asks the program's first window to show.
enum class StartShow {
  AsUsual,    // no wish: the program shows its window as it likes
  Minimized,  // as a shortcut set to start minimized asks (SW_SHOWMINNOACTIVE)
};

// Where the program's standard output and errors go.
enum class StartOutput {
  Own,         // where the program puts them: it inherits no handle, as from the shell
  Shared,      // where this process's go: it inherits this process's console and handles
  Redirected,  // to StartOptions' output and errors only: it gets no console at all
};

// What the program gets besides its path; the defaults start it as the shell does.
struct StartOptions {
  // The command line after the program's quoted path.
  std::string arguments;
  StartShow show = StartShow::AsUsual;
  // Variables set for the program (name, value), on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> environment;
  StartOutput output = StartOutput::Own;
  // With StartOutput::Redirected: the program's standard output and errors, inheritable HANDLEs,
  // or nullptr for none.
  void* standardOutput = nullptr;
  void* standardErrors = nullptr;
};

class ProgramProcess {
 public:
  // Starts the program at path (a Windows path, UTF-8).
  explicit ProgramProcess(const std::string& path, const StartOptions& options = {});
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
  // The program's exit status once it ends within timeoutMs, or -1 (it never started, or it
  // still runs: a hang, which the destructor ends).
  long WaitForExit(int timeoutMs);

 private:
  void* process_ = nullptr;  // the process handle
  unsigned long processId_ = 0;
  unsigned long threadId_ = 0;  // its first thread's
  void* window_ = nullptr;      // its main window
};

}  // namespace ui::win32::testing
