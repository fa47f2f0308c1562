#include "window/tests/win32/ProgramUnderTest.h"

namespace veltrum::testing {

ProgramUnderTest::ProgramUnderTest() : process_(VELTRUM_EXECUTABLE) {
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
