// Veltrum.exe as a process under Windows: it opens as the program that starts it asks (a
// shortcut set to start minimized), and a posted quit message ends it with status 0.
#include <gtest/gtest.h>

#include "testing/win32/ProgramProcess.h"
#include "ui/win32/WindowsHeaders.h"

namespace {

using ui::win32::testing::ProgramProcess;
using ui::win32::testing::StartOptions;
using ui::win32::testing::StartShow;

TEST(Program, OpensAsItsStarterAsksAndEndsWithStatusZeroOnAPostedQuit) {
  const struct {
    const char* how;
    StartShow show;
    bool minimized;
  } cases[] = {
      {"as usual", StartShow::AsUsual, false},
      {"from a shortcut set to start minimized", StartShow::Minimized, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    StartOptions options;
    options.show = c.show;
    ProgramProcess program(VELTRUM_EXECUTABLE, options);
    ASSERT_TRUE(program.Started()) << "cannot start " << VELTRUM_EXECUTABLE;
    EXPECT_TRUE(program.WaitForWindow(10000)) << "no window";
    const auto window = static_cast<HWND>(program.Window());
    EXPECT_EQ(window != nullptr && IsIconic(window), c.minimized);

    program.PostQuit();
    EXPECT_EQ(program.WaitForExit(10000), 0)
        << "the quit message did not end the program with status 0";
  }
}

}  // namespace
