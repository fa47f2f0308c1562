#include "window/tests/win32/ProgramUnderTest.h"

#include <string>

#include "ui/win32/Win32Platform.h"

namespace veltrum::testing {
namespace {

// The program lies where the build puts it, relative to the test program (VELTRUM_PROGRAM).
std::string ProgramPath() {
  const std::string self = ui::win32::RunningProgramPath();
  std::string program = self.substr(0, self.find_last_of("\\/") + 1);
  for (const char* c = VELTRUM_PROGRAM; *c != '\0'; ++c) program += *c == '/' ? '\\' : *c;
  return program;
}

}  // namespace

ProgramUnderTest::ProgramUnderTest() : process_(ProgramPath()) {
  process_.WaitForWindow(20000);
}

// The process ends the program if it has not closed by then.
ProgramUnderTest::~ProgramUnderTest() {
  Close(10000);
}

bool ProgramUnderTest::Close(DWORD timeoutMs) {
  if (!process_.Started()) return false;
  process_.Close();
  return process_.WaitForExit(static_cast<int>(timeoutMs)) != -1;
}

POINT ProgramUnderTest::ClientOrigin() const {
  POINT origin{0, 0};
  ClientToScreen(Window(), &origin);
  return origin;
}

}  // namespace veltrum::testing
