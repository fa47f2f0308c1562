// Veltrum.exe started in a process of its own, as a screen reader finds it: its main window, and
// COM set up on the test's thread for the calls into the program.
#pragma once

#include "testing/win32/ProgramProcess.h"
#include "ui/win32/uia/ComHeaders.h"

namespace veltrum::testing {

class ProgramUnderTest {
 public:
  // Starts the build's Veltrum.exe and waits for its window.
  ProgramUnderTest();
  // Closes the window and waits for the program to end.
  ~ProgramUnderTest();
  ProgramUnderTest(const ProgramUnderTest&) = delete;
  ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

  // The main window, or nullptr when it did not appear.
  HWND Window() const { return static_cast<HWND>(process_.Window()); }
  // Where the window's client area begins on the screen.
  POINT ClientOrigin() const;
  // Asks the window to close, as its close box does; true once the program has ended within
  // timeoutMs.
  bool Close(DWORD timeoutMs);

 private:
  // Set up before the program starts and torn down after it ends.
  struct ComOnThisThread {
    ComOnThisThread() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    ~ComOnThisThread() { CoUninitialize(); }
  } com_;
  ui::win32::testing::ProgramProcess process_;
};

// Calls check every 50 ms until it holds or timeoutMs passes; false on timeout.
template <typename Check>
bool WaitFor(Check check, int timeoutMs = 10000) {
  for (int waited = 0; !check(); waited += 50) {
    if (waited >= timeoutMs) return false;
    Sleep(50);
  }
  return true;
}

}  // namespace veltrum::testing
