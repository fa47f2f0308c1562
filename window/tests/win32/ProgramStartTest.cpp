// Veltrum.exe started as Windows starts a program: its window comes up painted, and closing
// it ends the program with status 0. VELTRUM_PROGRAM names another copy of the program to
// start, such as the one in the Windows archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "testing/win32/ProgramProcess.h"
#include "ui/Geometry.h"

namespace {

std::string Program() {
  const char* chosen = std::getenv("VELTRUM_PROGRAM");
  return chosen != nullptr && *chosen != '\0' ? chosen : VELTRUM_EXECUTABLE;
}

TEST(ProgramStart, TheWindowComesUpPaintedAndClosingItEndsTheProgramWithStatusZero) {
  ui::win32::testing::ProgramProcess program(Program());
  ASSERT_TRUE(program.Started()) << Program();
  ASSERT_TRUE(program.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 30000)) << Program();
  program.Close();
  EXPECT_EQ(program.WaitForExit(10000), 0);
}

}  // namespace
