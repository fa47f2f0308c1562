// The program under valgrind's memcheck for one whole run and some browsing, driven from
// outside through real input: no memory errors and no definite leaks.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "testing/x11/ProgramProbe.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(Memcheck, AWholeRunAndBrowsingLeaveNoErrorsAndNoDefiniteLeaks) {
  const std::string log = ::testing::TempDir() + "memcheck.log";
  const std::string logOption = "--log-file=" + log;
  const std::string suppressions = "--suppressions=" VELTRUM_MEMCHECK_SUPPRESSIONS;
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("valgrind", "valgrind", "--error-exitcode=99", "--leak-check=full",
           "--errors-for-leak-kinds=definite", "--show-leak-kinds=definite", suppressions.c_str(),
           logOption.c_str(), VELTRUM_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(127);
  }
  ui::x11::testing::ProgramProbe probe;
  const unsigned long window = probe.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 120000);
  ASSERT_NE(window, 0u) << "the window did not appear under valgrind";

  probe.Click(window, {40, 16});
  // The found-count line reaches past "Found" only once the run has ended.
  const ui::Rect foundTail{60, 158, 80, 16};
  bool ended = false;
  for (const auto deadline = Clock::now() + std::chrono::seconds(300);
       !ended && Clock::now() < deadline;) {
    ended = probe.PixelsOtherThan(window, foundTail, ui::colors::Cream) > 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ended) << "the run did not end";
  // The program takes these in order: the steps, then the close.
  for (int i = 0; i < 3; ++i) probe.Click(window, {66, 141});
  probe.Click(window, {90, 141});
  probe.Close(window);

  int status = 0;
  for (const auto deadline = Clock::now() + std::chrono::seconds(300);
       waitpid(pid, &status, WNOHANG) == 0;) {
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the program did not end";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream in(log);
  const std::string report{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << report;
}

}  // namespace
