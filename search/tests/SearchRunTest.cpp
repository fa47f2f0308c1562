#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search/SearchRun.h"

namespace veltrum {
namespace {

const char* Name(StatusLine line) {
  switch (line) {
    case StatusLine::Found:
      return "found";
    case StatusLine::Elapsed:
      return "elapsed";
    case StatusLine::Index:
      return "index";
  }
  return "?";
}

// Keeps every display call as one line of text, in order; the clock adds its readings.
class RecordingDisplay final : public SearchDisplay {
 public:
  std::vector<std::string> calls;

  void SetLineText(StatusLine line, std::string_view text) override {
    calls.push_back(std::string(Name(line)) + " = '" + std::string(text) + "'");
  }
  void SetCellText(int column, int row, std::string_view text) override {
    calls.push_back("cell " + std::to_string(column) + "," + std::to_string(row) + " = " +
                    std::string(text));
  }
  void RepaintLine(StatusLine line) override {
    calls.push_back(std::string("repaint ") + Name(line));
  }
  void RepaintGrid() override { calls.push_back("repaint grid"); }
  void SendRepaints() override { calls.push_back("send repaints"); }
  void SetBrowserPosition(std::int16_t position) override {
    calls.push_back("position " + std::to_string(position));
  }
  void WaitUntilOnScreen() override { calls.push_back("wait until on screen"); }
};

// Answers the start reading, then the start plus a fixed span; notes each reading among the
// display's calls, so that the order of the two shows.
class FixedClock final : public RunClock {
 public:
  FixedClock(std::int64_t elapsed, std::vector<std::string>& calls)
      : elapsed_(elapsed), calls_(calls) {}
  std::int64_t Milliseconds() override {
    calls_.push_back("clock");
    return 5'000'000 + (readings++ == 0 ? 0 : elapsed_);
  }
  int readings = 0;

 private:
  std::int64_t elapsed_;
  std::vector<std::string>& calls_;
};

std::vector<std::string> RecordRun(MagicSearch& search, std::int64_t elapsed,
                                   std::string_view decimalSeparator = ".") {
  RecordingDisplay display;
  FixedClock clock(elapsed, display.calls);
  RunSearch(search, display, clock, decimalSeparator);
  EXPECT_EQ(clock.readings, 2);
  return display.calls;
}

std::vector<std::string> Slice(const std::vector<std::string>& calls, std::size_t from,
                               std::size_t count) {
  return std::vector<std::string>(calls.begin() + from, calls.begin() + from + count);
}

TEST(SearchRun, ShowsEverySquareAndReportsTheRun) {
  auto search = std::make_unique<MagicSearch>();
  const std::vector<std::string> calls = RecordRun(*search, 1234);

  // Two padded captions sent together and the start time; per square 16 cells, the grid, the
  // index line and one send for both; the wait for the screen and the end time; then three
  // results.
  ASSERT_EQ(calls.size(), 6u + 880u * 20u + 2u + 3u);
  EXPECT_EQ(Slice(calls, 0, 6), (std::vector<std::string>{
                                    "found = 'Found                              '",
                                    "repaint found",
                                    "elapsed = 'Elapsed time                       '",
                                    "repaint elapsed",
                                    "send repaints",
                                    "clock",
                                }));
  const std::vector<std::string> firstSquare = {
      "cell 0,0 = 1",  "cell 1,0 = 14", "cell 2,0 = 15",  "cell 3,0 = 4",  "cell 0,1 = 6",
      "cell 1,1 = 12", "cell 2,1 = 9",  "cell 3,1 = 7",   "cell 0,2 = 11", "cell 1,2 = 5",
      "cell 2,2 = 8",  "cell 3,2 = 10", "cell 0,3 = 16",  "cell 1,3 = 3",  "cell 2,3 = 2",
      "cell 3,3 = 13", "repaint grid",  "index = 'N= 1'", "repaint index", "send repaints",
  };
  EXPECT_EQ(Slice(calls, 6, 20), firstSquare);
  // The end time is read only once the last repaint is on the screen.
  EXPECT_EQ(Slice(calls, calls.size() - 9, 9), (std::vector<std::string>{
                                                   "repaint grid",
                                                   "index = 'N= 880'",
                                                   "repaint index",
                                                   "send repaints",
                                                   "wait until on screen",
                                                   "clock",
                                                   "elapsed = 'Elapsed time  1.234 sec'",
                                                   "found = 'Found 880 magic squares'",
                                                   "position 880",
                                               }));
  EXPECT_EQ(calls[calls.size() - 10], "cell 3,3 = 8");

  int immediate = 0, sends = 0, waits = 0;
  for (const auto& call : calls) {
    immediate += call.rfind("repaint", 0) == 0;
    sends += call == "send repaints";
    waits += call == "wait until on screen";
  }
  EXPECT_EQ(immediate, 2 + 2 * 880);
  EXPECT_EQ(sends, 1 + 880) << "the captions, then one send a square, never one per repaint";
  EXPECT_EQ(waits, 1) << "one wait for the whole run, never one per repaint";
  EXPECT_EQ(search->Count, 880);
}

TEST(SearchRun, ASecondRunGivesTheSameCallsApartFromTheTime) {
  auto search = std::make_unique<MagicSearch>();
  std::vector<std::string> first = RecordRun(*search, 2000);
  std::vector<std::string> second = RecordRun(*search, 10005);
  EXPECT_EQ(first[first.size() - 3], "elapsed = 'Elapsed time  2 sec'");
  EXPECT_EQ(second[second.size() - 3], "elapsed = 'Elapsed time  10.01 sec'");
  first[first.size() - 3] = second[second.size() - 3];
  EXPECT_EQ(first, second);
}

// How the seconds are written with each separator is SecondsFormat's table; here the run hands
// its separator on.
TEST(SearchRun, WritesTheSecondsWithTheGivenDecimalCharacter) {
  auto search = std::make_unique<MagicSearch>();
  const std::vector<std::string> calls = RecordRun(*search, 250, "\xD9\xAB");
  EXPECT_EQ(calls[calls.size() - 3],
            "elapsed = 'Elapsed time  0\xD9\xAB"
            "25 sec'");  // the Arabic decimal separator
}

}  // namespace
}  // namespace veltrum
