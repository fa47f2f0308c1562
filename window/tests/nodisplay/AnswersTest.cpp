// The squares as --list prints them, and writing an answer where the output fails: a full disk
// is reported in one line, a reader that went away ends the writing quietly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "search/tests/SquareChecks.h"
#include "window/Answers.h"

namespace veltrum {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Square SquareOf(const std::string& line) {
  Square square{};
  std::istringstream in(line);
  for (std::int32_t& cell : square) in >> cell;
  return square;
}

// Whether line is sixteen positive numbers in plain decimal, each followed by one space but
// the last, and nothing else.
bool IsSixteenNumbers(const std::string& line) {
  int numbers = 0;
  for (std::size_t at = 0; at <= line.size(); ++at) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string number = line.substr(at, end - at);
    if (number.empty() || number[0] == '0' ||
        number.find_first_not_of("0123456789") != std::string::npos)
      return false;
    ++numbers;
    at = end;
  }
  return numbers == 16;
}

TEST(SquareList, Is880DifferentMagicSquaresOneALineInTheWindowsOrder) {
  const std::string text = SquareListText();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 880u);
  // Square 1 and square 880, as the window shows them at N= 1 and N= 880.
  EXPECT_EQ(lines.front(), "1 14 15 4 6 12 9 7 11 5 8 10 16 3 2 13");
  EXPECT_EQ(lines.back(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  std::set<Square> classes;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    EXPECT_TRUE(IsSixteenNumbers(lines[n])) << "line " << n + 1 << ": " << lines[n];
    EXPECT_TRUE(IsMagic(SquareOf(lines[n]))) << "line " << n + 1 << ": " << lines[n];
    classes.insert(Canonical(SquareOf(lines[n])));
  }
  EXPECT_EQ(classes.size(), 880u) << "two lines hold squares of the same class";
}

// A pipe whose reader has gone: writing to it fails with EPIPE while SIGPIPE is ignored, as in
// a program started with it ignored.
struct ClosedPipe {
  ClosedPipe() {
    int ends[2];
    if (pipe(ends) != 0) return;
    close(ends[0]);
    writer = fdopen(ends[1], "w");
    previous = std::signal(SIGPIPE, SIG_IGN);
  }
  ~ClosedPipe() {
    std::signal(SIGPIPE, previous);
    if (writer != nullptr) std::fclose(writer);
  }
  std::FILE* writer = nullptr;
  void (*previous)(int) = SIG_DFL;
};

std::string ReadBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

TEST(WriteText, SaysInOneLineWhyTheOutputFailedUnlessTheReaderWentAway) {
  const std::string list = SquareListText();
  File file(std::tmpfile(), std::fclose);
  File full(std::fopen("/dev/full", "w"), std::fclose);
  File alsoFull(std::fopen("/dev/full", "w"), std::fclose);
  ClosedPipe pipe;
  ASSERT_TRUE(file && full && alsoFull && pipe.writer);
  const struct {
    const char* output;
    std::FILE* out;
    std::string text;
    int status;
    const char* errors;
  } cases[] = {
      {"a file", file.get(), list, 0, ""},
      // Short enough to wait in the buffer: the failure shows only when it is flushed.
      {"a full disk", full.get(), "Veltrum 1.0\n", 1,
       "veltrum: cannot write to standard output: No space left on device\n"},
      {"a full disk, past the buffer", alsoFull.get(), list, 1,
       "veltrum: cannot write to standard output: No space left on device\n"},
      {"a pipe without a reader", pipe.writer, list, 1, ""},
  };
  for (const auto& c : cases) {
    File errors(std::tmpfile(), std::fclose);
    ASSERT_TRUE(errors);
    EXPECT_EQ(WriteText(c.out, errors.get(), "veltrum", c.text), c.status) << c.output;
    EXPECT_EQ(ReadBack(errors.get()), c.errors) << c.output;
  }
  EXPECT_EQ(ReadBack(file.get()), list);
}

}  // namespace
}  // namespace veltrum
