// The program as a process: what it does without a display, and how it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// The program's exit status, or -1 if it did not exit normally, with everything it printed.
struct Outcome {
  int status;
  std::string output;
};

Outcome RunProgram(const std::string& environment) {
  // The single quotes keep a path with spaces in one piece, and 2>&1 sends standard error into the
  // pipe, which would otherwise carry standard output alone.
  const std::string command = "env " + environment + " '" VELTRUM_EXECUTABLE "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Startup, WithoutADisplayItSaysWhichOneAndExitsWithStatusOne) {
  const Outcome outcome = RunProgram("DISPLAY=:4242");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.output, "veltrum: cannot open display \":4242\"\n");
}

}  // namespace
