// The program as a process: how it starts without a display, how closing its window ends it,
// what it does when the X server goes away under it, and what it makes of events that another
// client fakes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/x11/PrivateXServer.h"
#include "testing/x11/ProgramProbe.h"
#include "window/tests/ProcessExit.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string output;
};

// Starts the program with its standard error in errorFile and with the given environment
// variables set as well; returns its process id.
pid_t Launch(const std::string& display, const std::string& errorFile,
             const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    for (const auto& variable : environment)
      setenv(variable.first.c_str(), variable.second.c_str(), 1);
    if (freopen(errorFile.c_str(), "w", stderr) == nullptr) _exit(126);
    execl(VELTRUM_EXECUTABLE, VELTRUM_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits at most timeout for the program to end; kills it when it does not.
// Waits at most timeout for the program to end and reads what it wrote on standard error.
Outcome Finish(pid_t pid, const std::string& errorFile, std::chrono::seconds timeout) {
  Outcome outcome;
  outcome.status = WaitForExit(pid, timeout);
  std::ifstream in(errorFile);
  outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return outcome;
}

std::string ErrorFile(const char* name) {
  return ::testing::TempDir() + name;
}

TEST(Startup, WithoutADisplayItSaysWhichOneAndExitsWithStatusOne) {
  const std::string errors = ErrorFile("no-display.txt");
  const Outcome outcome = Finish(Launch(":4242", errors), errors, std::chrono::seconds(10));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "veltrum: cannot open display \":4242\"\n");
}

TEST(Startup, ClosingTheWindowEndsTheProgramWithStatusZero) {
  ui::x11::testing::ProgramProbe probe;
  const std::string errors = ErrorFile("close.txt");
  const pid_t pid = Launch(std::getenv("DISPLAY"), errors);
  const unsigned long window = probe.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 10000);
  ASSERT_NE(window, 0u);
  probe.Close(window);
  const Outcome outcome = Finish(pid, errors, std::chrono::seconds(10));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.output, "");
}

TEST(Startup, WithoutAnyFontItSaysSoAndExitsWithStatusOne) {
  // A font configuration whose only font folder is empty, as in a bare container.
  const std::string folder = ::testing::TempDir() + "no-fonts";
  std::filesystem::create_directories(folder);
  const std::string configuration = ::testing::TempDir() + "no-fonts.conf";
  std::ofstream(configuration) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << folder
                               << "</dir><cachedir>" << folder << "</cachedir></fontconfig>\n";
  const std::string errors = ErrorFile("no-fonts.txt");
  const Outcome outcome =
      Finish(Launch(std::getenv("DISPLAY"), errors, {{"FONTCONFIG_FILE", configuration}}), errors,
             std::chrono::seconds(10));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "veltrum: cannot open a font for the requested families.\n");
}

// Another client destroys the window while the program waits for input, and while a run paints
// into it without reading events.
TEST(Startup, AWindowDestroyedByAnotherProgramEndsItWithOneLineAndStatusOne) {
  for (const bool duringARun : {false, true}) {
    SCOPED_TRACE(duringARun ? "during a run" : "while idle");
    ui::x11::testing::ProgramProbe probe;
    const std::string errors = ErrorFile("destroyed.txt");
    const pid_t pid = Launch(std::getenv("DISPLAY"), errors);
    const unsigned long window = probe.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 10000);
    ASSERT_NE(window, 0u);
    if (duringARun) probe.Click(window, {44, 17});
    probe.Destroy(window);
    const Outcome outcome = Finish(pid, errors, std::chrono::seconds(10));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.output, "veltrum: the main window was destroyed by another program\n");
  }
}

// The found-count line after a click on Start, once it has changed and settled; empty when the
// run never ends.
std::vector<ui::Color> FoundLineAfterARun(ui::x11::testing::ProgramProbe& probe,
                                          unsigned long window) {
  constexpr ui::Rect foundLine{0, 158, 200, 16};
  const std::vector<ui::Color> before = probe.Capture(window, foundLine);
  probe.Click(window, {44, 17});
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  std::vector<ui::Color> now;
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<ui::Color> previous = std::move(now);
    now = probe.Capture(window, foundLine);
    if (!now.empty() && now != before && now == previous) return now;
  } while (Clock::now() < deadline);
  return {};
}

// Another client may send any event to the window. Destroy, unmap and size are the server's
// word only: after each fake the program goes on, paints the end of a run as it does without
// one, prints nothing and ends normally when closed.
TEST(Startup, StructureEventsFakedByAnotherClientChangeNothing) {
  XEvent destroy{};
  destroy.xdestroywindow.type = DestroyNotify;
  XEvent unmap{};
  unmap.xunmap.type = UnmapNotify;
  XEvent empty{};
  empty.xconfigure.type = ConfigureNotify;
  XEvent huge = empty;
  huge.xconfigure.width = huge.xconfigure.height = 65535;
  const struct {
    const char* name;
    const XEvent* fake;
  } cases[] = {{"nothing faked", nullptr},
               {"DestroyNotify", &destroy},
               {"UnmapNotify", &unmap},
               {"ConfigureNotify 0 x 0", &empty},
               {"ConfigureNotify 65535 x 65535", &huge}};
  std::vector<ui::Color> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::x11::testing::ProgramProbe probe;
    const std::string errors = ErrorFile("faked-events.txt");
    const pid_t pid = Launch(std::getenv("DISPLAY"), errors);
    const unsigned long window = probe.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 10000);
    ASSERT_NE(window, 0u);
    if (c.fake != nullptr) {
      XEvent fake = *c.fake;
      fake.xdestroywindow.window = window;  // the same field of all three kinds
      probe.SendStructureEvent(window, fake);
    }
    const std::vector<ui::Color> found = FoundLineAfterARun(probe, window);
    if (c.fake == nullptr) {
      expected = found;
      ASSERT_FALSE(expected.empty()) << "the run never ended";
    } else {
      EXPECT_EQ(found, expected) << "the window does not show the end of the run";
    }
    probe.Close(window);
    const Outcome outcome = Finish(pid, errors, std::chrono::seconds(10));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "");
  }
}

// On a screen smaller than the window its top left corner stays in sight; on one where it fits,
// the designed position (3, 112) stays.
TEST(Startup, TheWindowOpensWhereItCanBeSeen) {
  const struct {
    const char* screen;
    ui::Point at;
  } cases[] = {{"120x100x24", {0, 0}}, {"640x480x24", {3, 112}}, {"160x300x24", {2, 107}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    ui::x11::testing::PrivateXServer server({"-screen", "0", c.screen});
    ASSERT_TRUE(server.Started());
    const std::string errors = ErrorFile("small-screen.txt");
    const pid_t pid = Launch(server.Display(), errors);
    {
      ui::x11::testing::ProgramProbe probe(server.Display());
      const unsigned long window = probe.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 10000);
      ASSERT_NE(window, 0u);
      ui::Point origin;
      ASSERT_TRUE(probe.ScreenOrigin(window, origin));
      EXPECT_EQ(origin.x, c.at.x);
      EXPECT_EQ(origin.y, c.at.y);
      probe.Close(window);
    }
    EXPECT_EQ(Finish(pid, errors, std::chrono::seconds(10)).status, 0);
  }
}

TEST(Startup, ALostXServerEndsTheProgramWithOneLineAndAFailureStatus) {
  ui::x11::testing::PrivateXServer server({"-screen", "0", "320x240x24"});
  ASSERT_TRUE(server.Started());
  const std::string& display = server.Display();
  const std::string errors = ErrorFile("lost-server.txt");
  const pid_t program = Launch(display, errors);
  {
    // The probe's own connection must be gone before the server is.
    ui::x11::testing::ProgramProbe probe(display);
    ASSERT_NE(probe.WaitForPaintedWindow("Veltrum", ui::colors::Cream, 10000), 0u)
        << "the program never came up on " << display;
  }
  server.Kill();
  const Outcome outcome = Finish(program, errors, std::chrono::seconds(10));
  EXPECT_NE(outcome.status, 0);
  EXPECT_NE(outcome.status, -1) << "the program did not exit by itself";
  EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
  EXPECT_NE(outcome.output.find(display), std::string::npos) << outcome.output;
}

}  // namespace
