// The program as a user runs it, started from its file: a click on Start ends with the window
// that the main window created in this process shows after the same run, down to the pixel.
// VELTRUM_PROGRAM names another build of the program to run, such as an installed package's.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// Before Xlib, whose macros (Button1) clash with the window's control names.
#include "window/Unit1.h"
// After the window.
#include "testing/x11/ProgramProbe.h"
#include "testing/x11/XSession.h"

namespace {

using ui::x11::testing::ProgramProbe;

// The area from the grid's panel down to the found-count line. The elapsed-time line under it
// differs from run to run.
constexpr ui::Rect RunResult{0, 30, 200, 144};
// The found-count line alone: it changes once, when the run is over.
constexpr ui::Rect FoundLine{0, 158, 200, 16};
constexpr ui::Point StartButton{40, 16};

std::string Program() {
  const char* chosen = std::getenv("VELTRUM_PROGRAM");
  return chosen != nullptr && *chosen != '\0' ? chosen : VELTRUM_EXECUTABLE;
}

// Waits at most timeoutMs for the area to differ from before; false when it does not.
bool WaitForChange(ProgramProbe& probe, Window window, const ui::Rect& area,
                   const std::vector<ui::Color>& before, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::vector<ui::Color> now = probe.Capture(window, area);
    if (!now.empty() && now != before) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The area once two readings a while apart agree, that is, once the window is painted.
std::vector<ui::Color> SettledCapture(ProgramProbe& probe, Window window, const ui::Rect& area) {
  std::vector<ui::Color> previous = probe.Capture(window, area);
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<ui::Color> now = probe.Capture(window, area);
    if (now == previous) return now;
    previous = std::move(now);
  }
  return {};
}

// Starts the program, presses Start, and returns the run's result area once the run is over.
std::vector<ui::Color> RunTheProgram(const std::string& program) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ProgramProbe probe;
  const Window window = probe.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 20000);
  std::vector<ui::Color> result;
  if (window == 0) {
    ADD_FAILURE() << program << " showed no window";
  } else {
    const std::vector<ui::Color> foundBefore = SettledCapture(probe, window, FoundLine);
    probe.Click(window, StartButton);
    if (WaitForChange(probe, window, FoundLine, foundBefore, 60000))
      result = SettledCapture(probe, window, RunResult);
    else
      ADD_FAILURE() << "the run of " << program << " never ended";
    probe.Close(window);
  }
  int status = 0;
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 10) {
    if (waited == 10000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << program << " did not end when its window was closed";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << program << " ended with " << status;
  return result;
}

TEST(ProgramRun, AClickOnStartEndsOnSquare880AsTheMainWindowInThisProcessDoes) {
  const std::vector<ui::Color> programResult = RunTheProgram(Program());
  ASSERT_FALSE(programResult.empty());

  // The same run in this process, where the window's texts can be read, once the program is
  // gone, so that its window is the only one with the title.
  ui::Application->Initialize();
  ui::Application->CreateForm(Form1);
  Form1->Show();
  ASSERT_TRUE(ui::x11::testing::PumpUntil(*ui::Application, [] { return Form1->Showing(); }));
  ui::x11::testing::Settle(*ui::Application);
  ui::x11::testing::XSession session;
  session.Click(*Form1->Window(), StartButton);
  ASSERT_TRUE(ui::x11::testing::PumpUntil(
      *ui::Application, [] { return Form1->Label4.Caption() == "Found 880 magic squares"; },
      60000));
  ui::x11::testing::Settle(*ui::Application, 300);
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  EXPECT_EQ(Form1->StringGrid1.Cell(0, 0), "7");
  EXPECT_EQ(Form1->StringGrid1.Cell(3, 3), "8");

  ProgramProbe probe;
  const std::vector<ui::Color> inProcess = probe.Capture(probe.FindWindow("Veltrum"), RunResult);
  ASSERT_FALSE(inProcess.empty());
  EXPECT_TRUE(programResult == inProcess) << "the program's window differs after the run";
}

}  // namespace
