// The program started from a shell without a display: each option's standard output, standard
// error and exit status, and --list into a pipe that closes early or onto a full disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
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

// Runs command (a program and its arguments) without DISPLAY, its standard output and standard
// error in files of this test process's own (CTest runs the tests of this file side by side);
// kills it when it has not ended within 20 seconds.
Outcome Run(const std::vector<std::string>& command) {
  const std::string files = ::testing::TempDir() + "veltrum-" + std::to_string(getpid());
  const std::string output = files + "-output.txt";
  const std::string errors = files + "-errors.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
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

Outcome RunProgram(const std::vector<std::string>& arguments) {
  std::vector<std::string> command{VELTRUM_EXECUTABLE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Run(command);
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
      {{}, 1, "", "veltrum: cannot open display (DISPLAY is not set)\n"},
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
