// The program's clipboard on X11 as other programs see it, each test on an X server of its own:
// after a run, xclip and xsel read exactly what Ctrl+C copied; the targets are listed, others
// refused, and a requestor that went away does no harm; another program's copy takes over; and
// at the end a clipboard manager (Xfce's settings daemon) keeps the text, while without one the
// program ends without waiting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/x11/PrivateXServer.h"
#include "testing/x11/ProgramProbe.h"
#include "ui/Geometry.h"
#include "ui/SystemColors.h"
#include "window/tests/ProcessExit.h"
// After GoogleTest, whose names Xlib's macros (None) would spoil.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;
using ui::x11::testing::PrivateXServer;
using ui::x11::testing::ProgramProbe;

// A command's standard output, and whether it succeeded.
struct Output {
  bool ok = false;
  std::string text;
};

Output Shell(const std::string& command) {
  Output output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.text.append(buffer, n);
  output.ok = pclose(pipe) == 0;
  return output;
}

// The square as the grid shows it and a spreadsheet pastes it: tabs between, a line end after
// each row. line is one line of `veltrum --list`.
std::string GridText(const std::string& line) {
  std::istringstream numbers(line);
  std::string text, number;
  for (int i = 0; numbers >> number; ++i) text += number + (i % 4 == 3 ? "\n" : "\t");
  return text;
}

class ClipboardProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Started());
    setenv("DISPLAY", server.Display().c_str(), 1);
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    clipboard = XInternAtom(display, "CLIPBOARD", False);
    std::istringstream list(Shell(std::string(VELTRUM_EXECUTABLE) + " --list").text);
    for (std::string line; std::getline(list, line);) squares.push_back(GridText(line));
    ASSERT_EQ(squares.size(), 880u);
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (display != nullptr) XCloseDisplay(display);
  }

  // Starts the program, its errors going to a file, and focuses its window.
  void StartProgram() {
    pid = fork();
    if (pid == 0) {
      if (std::freopen(errorsPath.c_str(), "w", stderr) == nullptr) _exit(126);
      execl(VELTRUM_EXECUTABLE, VELTRUM_EXECUTABLE, static_cast<char*>(nullptr));
      _exit(127);
    }
    window = probe().WaitForPaintedWindow("Veltrum", ui::colors::Cream, 20000);
    ASSERT_NE(window, 0u) << "the program showed no window";
    Keys("windowfocus " + std::to_string(window));
  }
  // Presses Start and copies the square it ends on, with the focus on Start.
  void RunAndCopy() {
    const Window before = Owner();
    Keys("key Return ctrl+c");
    // The run handles no keys: Ctrl+C copies once it is over.
    ASSERT_TRUE(WaitForOwnerOtherThan(before, 60000)) << "nothing was copied after the run";
    ASSERT_EQ(Read("xclip -o -selection clipboard"), squares[879]);
  }
  ProgramProbe& probe() {
    if (probe_ == nullptr) probe_ = std::make_unique<ProgramProbe>(server.Display());
    return *probe_;
  }
  static void Keys(const std::string& xdotool) {
    ASSERT_EQ(std::system(("xdotool " + xdotool).c_str()), 0) << xdotool;
  }
  Window Owner() { return XGetSelectionOwner(display, clipboard); }
  bool WaitForOwnerOtherThan(Window before, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Owner() == before || Owner() == None) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  // Another program's copy, as xclip keeps it until someone else copies; returns its owner.
  Window CopyElsewhere(const std::string& text) {
    const Window before = Owner();
    EXPECT_EQ(std::system(("printf '" + text + "' | xclip -i -selection clipboard").c_str()), 0);
    EXPECT_TRUE(WaitForOwnerOtherThan(before, 5000));
    return Owner();
  }
  // A command's output, empty when it failed.
  static std::string Read(const std::string& command) {
    const Output output = Shell("timeout 10 " + command);
    return output.ok ? output.text : std::string();
  }
  // Closes the window as a window manager does and returns how long the program took to end.
  double CloseAndTimeTheEnd() {
    const auto start = Clock::now();
    probe().Close(window);
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(20)), 0);
    pid = -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
  }
  std::string ProgramErrors() {
    std::ifstream file(errorsPath);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  PrivateXServer server{{"-screen", "0", "640x480x24"}};
  Display* display = nullptr;
  Atom clipboard = None;
  std::vector<std::string> squares;  // square 1 first
  pid_t pid = -1;
  Window window = 0;
  std::string errorsPath = ::testing::TempDir() + "veltrum-clipboard-errors.txt";

 private:
  std::unique_ptr<ProgramProbe> probe_;
};

TEST_F(ClipboardProgram, XclipAndXselReadExactlyWhatCtrlCCopiedAndAnEmptyGridCopiesNothing) {
  StartProgram();
  // Before any run: the clipboard keeps text of another program.
  const Window elsewhere = CopyElsewhere("before");
  Keys("key ctrl+c Tab ctrl+c ctrl+a ctrl+c Home shift+Tab");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Owner(), elsewhere);
  EXPECT_EQ(Read("xclip -o -selection clipboard"), "before");

  RunAndCopy();
  const std::string& shown = squares[879];
  const auto firstCell = [](const std::string& square) {
    return square.substr(0, square.find('\t')) + "\n";
  };
  // The arrows never take the focus: after a click on one, Ctrl+C copies from Start.
  const ui::Point leftArrow{68, 141};
  const struct {
    const char* what;
    bool clickLeftArrow;
    const char* keys;  // from Start, and back to it with the grid's selection undone
    std::string copied;
  } cases[] = {
      {"Start", false, "ctrl+c", shown},
      {"the grid's current cell", false, "Tab ctrl+c shift+Tab", "7\n"},
      {"a block", false, "Tab Right shift+Right shift+Down ctrl+c Home Prior shift+Tab",
       "14\t4\n6\t12\n"},
      {"the grid after Ctrl+A", false, "Tab ctrl+a ctrl+c Home shift+Tab", shown},
      {"Start after a click on the left arrow", true, "ctrl+c", squares[878]},
      {"Start after a browse step", false, "alt+Left ctrl+c", squares[877]},
      {"the grid after a browse step", false, "Tab alt+Right ctrl+c shift+Tab",
       firstCell(squares[878])},
      {"the grid after Ctrl+A and a browse step", false,
       "Tab ctrl+a alt+Right ctrl+c Home shift+Tab", shown},
  };
  for (const auto& c : cases) {
    // With text of another program on the clipboard each time.
    const Window other = CopyElsewhere("other");
    if (c.clickLeftArrow) probe().Click(window, leftArrow);
    Keys(std::string("key --delay 20 ") + c.keys);
    ASSERT_TRUE(WaitForOwnerOtherThan(other, 5000)) << c.what;
    EXPECT_EQ(Read("xclip -o -selection clipboard"), c.copied) << c.what << " (xclip)";
    EXPECT_EQ(Read("xsel -b -o"), c.copied) << c.what << " (xsel)";
  }
  CloseAndTimeTheEnd();
  EXPECT_EQ(ProgramErrors(), "");
}

TEST_F(ClipboardProgram, ListsItsTargetsRefusesOthersAndShrugsOffARequestorThatWentAway) {
  StartProgram();
  RunAndCopy();
  const std::string& shown = squares[879];
  EXPECT_EQ(Read("xclip -o -selection clipboard -t TARGETS"),
            "TARGETS\nMULTIPLE\nTIMESTAMP\nUTF8_STRING\nSTRING\nTEXT\ntext/plain;charset=utf-8\n");
  for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8"})
    EXPECT_EQ(Read(std::string("xclip -o -selection clipboard -t '") + target + "'"), shown)
        << target;
  EXPECT_FALSE(Read("xclip -o -selection clipboard -t TIMESTAMP").empty());
  // Refused: nothing arrives, and the program goes on answering.
  const Output refused = Shell("timeout 10 xclip -o -selection clipboard -t image/png");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.text, "");
  EXPECT_EQ(Read("xclip -o -selection clipboard"), shown);

  // A request whose window is destroyed before the answer comes: the server holds everyone
  // else back meanwhile, so the program surely answers a window that is gone.
  XGrabServer(display);
  const Window requestor =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XConvertSelection(display, clipboard, XInternAtom(display, "UTF8_STRING", False),
                    XInternAtom(display, "VELTRUM_TEST", False), requestor, CurrentTime);
  XDestroyWindow(display, requestor);
  XUngrabServer(display);
  XSync(display, False);
  EXPECT_EQ(Read("xsel -b -o"), shown);
  CloseAndTimeTheEnd();
  EXPECT_EQ(ProgramErrors(), "") << "no X error is reported";
}

// A stand-in for a clipboard manager that never answers: it owns CLIPBOARD_MANAGER and counts
// the requests to keep the clipboard that reach it.
class SilentManager {
 public:
  explicit SilentManager(Display* display)
      : display_(display),
        window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
        manager_(XInternAtom(display, "CLIPBOARD_MANAGER", False)),
        saveTargets_(XInternAtom(display, "SAVE_TARGETS", False)) {
    XSetSelectionOwner(display, manager_, window_, CurrentTime);
    XSync(display, False);
  }
  ~SilentManager() { XDestroyWindow(display_, window_); }
  int SaveRequests() {
    int count = 0;
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      count += event.type == SelectionRequest && event.xselectionrequest.owner == window_ &&
               event.xselectionrequest.selection == manager_ &&
               event.xselectionrequest.target == saveTargets_;
    }
    return count;
  }

 private:
  Display* display_;
  Window window_;
  Atom manager_, saveTargets_;
};

TEST_F(ClipboardProgram, WithoutAClipboardManagerTheEndWaitsForNothing) {
  StartProgram();
  RunAndCopy();
  const double withoutManager = CloseAndTimeTheEnd();

  // Against the bounded wait on a manager that never answers: asked once, given up after the
  // bound, well before a generous limit.
  SilentManager silent(display);
  StartProgram();
  RunAndCopy();
  const double withSilentManager = CloseAndTimeTheEnd();
  EXPECT_EQ(silent.SaveRequests(), 1);
  EXPECT_GT(withSilentManager, 0.9);
  EXPECT_LT(withSilentManager, 5.0);
  EXPECT_LT(withoutManager + 0.5, withSilentManager)
      << "without a manager the program ends without the wait";
}

TEST_F(ClipboardProgram, AnotherProgramsCopyTakesOverAndOursLetsGo) {
  SilentManager silent(display);
  StartProgram();
  RunAndCopy();
  const Window other = CopyElsewhere("text of another program");
  EXPECT_EQ(Read("xclip -o -selection clipboard"), "text of another program");
  // The program no longer owns the clipboard, so it hands nothing to the manager at its end.
  CloseAndTimeTheEnd();
  EXPECT_EQ(silent.SaveRequests(), 0);
  EXPECT_EQ(Owner(), other);
}

TEST_F(ClipboardProgram, AClipboardManagerKeepsTheTextAfterTheProgramEnds) {
  // Xfce's settings daemon, on a session bus of its own, its settings in a scratch directory.
  const std::string home = ::testing::TempDir() + "veltrum-clipboard-manager";
  const pid_t manager = fork();
  if (manager == 0) {
    setpgid(0, 0);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // On this X server, even when the test runs on a Wayland desktop.
    setenv("GDK_BACKEND", "x11", 1);
    std::freopen("/dev/null", "w", stderr);
    execlp("dbus-run-session", "dbus-run-session", "--", "xfsettingsd", "--no-daemon",
           "--disable-wm-check", static_cast<char*>(nullptr));
    _exit(127);
  }
  const Atom managerSelection = XInternAtom(display, "CLIPBOARD_MANAGER", False);
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (XGetSelectionOwner(display, managerSelection) == None && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const bool managing = XGetSelectionOwner(display, managerSelection) != None;
  if (managing) {
    StartProgram();
    RunAndCopy();
    CloseAndTimeTheEnd();
    EXPECT_EQ(Read("xclip -o -selection clipboard"), squares[879]);
    EXPECT_EQ(Read("xsel -b -o"), squares[879]);
  }
  kill(-manager, SIGTERM);
  waitpid(manager, nullptr, 0);
  ASSERT_TRUE(managing) << "xfsettingsd took no CLIPBOARD_MANAGER";
}

}  // namespace
