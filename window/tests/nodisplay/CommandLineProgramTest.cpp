// The program started from a shell without a display server: each option's standard output,
// standard error and exit status, the line for each way of asking for a window, and --list into
// a pipe that closes early or onto a full disk.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "window/Answers.h"
#include "window/CommandLine.h"
#include "window/tests/ProcessExit.h"

namespace {

struct Outcome {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string output;
  std::string errors;
};

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Variables = std::vector<std::pair<std::string, std::string>>;

// Runs command (a program and its arguments) where no display server can be found (no DISPLAY,
// no Wayland socket, no runtime directory to look in, no backend forced) but for the variables
// given, its standard output and standard error in files of this test process's own (CTest runs
// the tests of this file side by side); kills it when it has not ended within 20 seconds.
Outcome Run(const std::vector<std::string>& command, const Variables& variables = {}) {
  const std::string files = ::testing::TempDir() + "veltrum-" + std::to_string(getpid());
  const std::string output = files + "-output.txt";
  const std::string errors = files + "-errors.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "VELTRUM_BACKEND"})
      unsetenv(name);
    for (const auto& [name, value] : variables) setenv(name.c_str(), value.c_str(), 1);
    if (freopen(output.c_str(), "w", stdout) == nullptr ||
        freopen(errors.c_str(), "w", stderr) == nullptr)
      _exit(126);
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome outcome;
  outcome.status = WaitForExit(pid, std::chrono::seconds(20));
  outcome.output = FileText(output);
  outcome.errors = FileText(errors);
  std::remove(output.c_str());
  std::remove(errors.c_str());
  return outcome;
}

Outcome RunProgram(const std::vector<std::string>& arguments, const Variables& variables = {}) {
  std::vector<std::string> command{VELTRUM_EXECUTABLE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Run(command, variables);
}

// A shell command line, with the program as $0.
Outcome RunShell(const std::string& line) {
  return Run({"/bin/bash", "-c", line, VELTRUM_EXECUTABLE});
}

TEST(ProgramCommandLine, EachOptionAnswersWithoutADisplay) {
  const std::string usage = veltrum::UsageText("veltrum");
  const std::string list = veltrum::SquareListText();
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string output;
    std::string errors;
  } cases[] = {
      {{"--help"}, 0, usage, ""},
      {{"--version"}, 0, "Veltrum " VELTRUM_VERSION "\n", ""},
      {{"--list"}, 0, list, ""},
      {{"--list", "--display", ":4242"}, 0, list, ""},
      {{"--help", "--bogus"}, 0, usage, ""},
      {{"--bogus"}, 2, "", "veltrum: unknown option '--bogus'; try 'veltrum --help'\n"},
      {{"--list", "squares.txt"},
       2,
       "",
       "veltrum: unexpected argument 'squares.txt'; try 'veltrum --help'\n"},
      {{"--display"},
       2,
       "",
       "veltrum: option '--display' needs a display name; try 'veltrum --help'\n"},
      // The window's display, by either form, in place of DISPLAY (which is not set here).
      {{"--display", ":4242"}, 1, "", "veltrum: cannot open display \":4242\"\n"},
      {{"--display=:4243"}, 1, "", "veltrum: cannot open display \":4243\"\n"},
      {{},
       1,
       "",
       "veltrum: no Wayland compositor (WAYLAND_DISPLAY is not set) and no X display (DISPLAY "
       "is not set)\n"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += " " + argument;
    const Outcome outcome = RunProgram(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << shown;
    EXPECT_EQ(outcome.output, c.output) << shown;
    EXPECT_EQ(outcome.errors, c.errors) << shown;
  }
}

TEST(ProgramCommandLine, EachWayOfAskingForTheWindowFailsInOneLineWithoutADisplayServer) {
  // An empty runtime directory: libwayland has a place to look in, and finds nothing there.
  char runtime[] = "/tmp/veltrum-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  const struct {
    Variables variables;
    std::string errors;
  } cases[] = {
      {{{"VELTRUM_BACKEND", "wayland"}, {"XDG_RUNTIME_DIR", runtime}},
       "veltrum: cannot connect to a Wayland compositor\n"},
      {{{"VELTRUM_BACKEND", "x11"}}, "veltrum: cannot open display (DISPLAY is not set)\n"},
      {{{"VELTRUM_BACKEND", "gtk"}},
       "veltrum: VELTRUM_BACKEND is \"gtk\", neither x11 nor wayland\n"},
      {{{"WAYLAND_DISPLAY", "wayland-4242"}, {"XDG_RUNTIME_DIR", runtime}, {"DISPLAY", ":4242"}},
       "veltrum: no Wayland compositor at \"wayland-4242\" and no X display at \":4242\"\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunProgram({}, c.variables);
    EXPECT_EQ(outcome.status, 1) << c.errors;
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.errors, c.errors);
  }
  rmdir(runtime);
}

// A Unix socket that listens at a path, as a compositor's does, and accepts nothing by itself.
class ListeningSocket {
 public:
  explicit ListeningSocket(const std::string& path) : path_(path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
  }
  ~ListeningSocket() {
    close(fd_);
    unlink(path_.c_str());
  }

  // Whether a client connected within timeoutMs; its connection is closed at once, as by a
  // compositor that crashes.
  bool DropConnection(int timeoutMs) {
    pollfd waiting{fd_, POLLIN, 0};
    if (poll(&waiting, 1, timeoutMs) != 1) return false;
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return false;
    close(client);
    return true;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// The options are answered before any display server is looked for: a compositor listening where
// the program would find it hears nothing from them. The window's start connects to it, and
// when the connection breaks at once, looks for an X display instead.
TEST(ProgramCommandLine, OptionsConnectNowhereAndAStartGoesOnFromABrokenCompositor) {
  char runtime[] = "/tmp/veltrum-runtime-XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  {
    ListeningSocket compositor(std::string(runtime) + "/wayland-0");
    const Variables variables = {{"XDG_RUNTIME_DIR", runtime}};
    for (const char* option : {"--help", "--version", "--list"}) {
      EXPECT_EQ(RunProgram({option}, variables).status, 0) << option;
      EXPECT_FALSE(compositor.DropConnection(0)) << option << " connected";
    }
    bool dropped = false;
    std::thread crashing([&] { dropped = compositor.DropConnection(10000); });
    const Outcome start = RunProgram({}, variables);
    crashing.join();
    EXPECT_TRUE(dropped) << "the program did not connect";
    EXPECT_EQ(start.status, 1);
    EXPECT_EQ(start.errors,
              "veltrum: no Wayland compositor (WAYLAND_DISPLAY is not set) and no X display "
              "(DISPLAY is not set)\n");
  }
  rmdir(runtime);
}

// A shell line that runs the program with --list into a pipe whose reader has gone before the
// first write: a FIFO opened for reading and writing, then for writing, then closed for reading.
const std::string kListWithoutReader =
    R"(d=$(mktemp -d) && mkfifo "$d/pipe" && exec 3<>"$d/pipe" 4>"$d/pipe" 3<&- && rm -r "$d" )"
    R"(&& "$0" --list >&4)";

TEST(ProgramCommandLine, ListEndsQuietlyWhenItsReaderGoesAndFailsInOneLineOnAFullDisk) {
  const std::string first = "1 14 15 4 6 12 9 7 11 5 8 10 16 3 2 13\n";
  const std::string ignorePipe = "trap '' PIPE; ";
  const std::string headStatus = "\"$0\" --list | head -n 1; exit ${PIPESTATUS[0]}";
  // The shell's status is the program's, not head's. A pipe without a reader ends the program by
  // SIGPIPE (the shell says 128 + 13), or, with SIGPIPE ignored, as some programs start their
  // children, quietly with 1. The list fits into a pipe, so the program may also finish before
  // head leaves (0).
  const struct {
    std::string line;
    std::string output;
    std::vector<int> statuses;
  } cases[] = {
      {headStatus, first, {0, 128 + SIGPIPE}},
      {ignorePipe + headStatus, first, {0, 1}},
      {kListWithoutReader, "", {128 + SIGPIPE}},
      {ignorePipe + kListWithoutReader, "", {1}},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunShell(c.line);
    const bool expected =
        std::find(c.statuses.begin(), c.statuses.end(), outcome.status) != c.statuses.end();
    EXPECT_TRUE(expected) << c.line << ": status " << outcome.status;
    EXPECT_EQ(outcome.output, c.output) << c.line;
    EXPECT_EQ(outcome.errors, "") << c.line;
  }
  for (const char* option : {"--list", "--help"}) {
    const Outcome outcome = RunShell(std::string("\"$0\" ") + option + " > /dev/full");
    EXPECT_EQ(outcome.status, 1) << option;
    EXPECT_EQ(outcome.errors, "veltrum: cannot write to standard output: No space left on device\n")
        << option;
  }
}

}  // namespace
