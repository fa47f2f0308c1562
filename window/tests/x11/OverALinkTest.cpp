// The main window over a link with latency: the program's connection goes through a relay that
// counts the replies the X server sends it, while the clicks come through XTest on a direct
// connection, as a user's would. Replies are round trips the program waits for.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "testing/x11/XSession.h"
#include "ui/Application.h"
#include "window/Unit1.h"
#include "window/tests/RunStopwatch.h"
#include "window/tests/x11/FormOverARelay.h"

namespace {

constexpr ui::Point StartButton{40, 16};
constexpr ui::Point LeftArrow{66, 141};

class OverALink : public FormOverARelay {
 protected:
  OverALink() : FormOverARelay(std::chrono::milliseconds(1)) {}
  void SetUp() override {
    FormOverARelay::SetUp();
    startUpReplies = relay.Replies();
  }

  bool Pump(const std::function<bool()>& done, int timeoutMs = 5000) {
    return ui::x11::testing::PumpUntil(**application, done, timeoutMs);
  }
  void Settle(int forMs = 100) { ui::x11::testing::Settle(**application, forMs); }
  void RunStart() {
    const veltrum::testing::RunStopwatch stopwatch;
    session.Click(*Form1->Window(), StartButton);
    ASSERT_TRUE(Pump([] { return Form1->Label4.Caption() == "Found 880 magic squares"; }, 20000));
    runSeconds = stopwatch.Seconds();
    Settle();
  }

  ui::x11::testing::XSession session;  // direct, not through the relay
  std::uint64_t startUpReplies = 0;
  double runSeconds = 0;  // from the click on Start to the end of the run, as the test saw it
};

TEST_F(OverALink, StartingUpAsksOnlyWhatItMust) {
  // Opening the display asks 5 (maximum request size, resources, keyboard extension), the
  // keyboard's auto-repeat flag 1, the Render extension 3 and the atoms 11 in one batch; the
  // window, its font and its first paint ask nothing.
  EXPECT_LE(startUpReplies, 20u);
}

TEST_F(OverALink, AWholeRunCostsAFewRepliesNotSomePerSquare) {
  const std::uint64_t before = relay.Replies();
  RunStart();
  EXPECT_LE(relay.Replies() - before, 20u) << "880 squares shown, 1,762 immediate repaints";
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  EXPECT_EQ(Form1->Label1.Caption().rfind("Elapsed time  ", 0), 0u);

  // What the user sees once the server has drawn it all: square 880's first cell and the
  // found-count line beyond the width of its bare caption.
  Form1->WaitUntilOnScreen();
  const ui::Rect firstCell = Form1->StringGrid1.CellRect(0, 0).Offset(29, 53);
  int ink = 0;
  for (int y = firstCell.top; y < firstCell.Bottom() - 1; ++y)
    for (int x = firstCell.left; x < firstCell.Right() - 1; ++x)
      ink += session.PixelAt(*Form1->Window(), x, y) == ui::colors::HighlightText;
  EXPECT_GT(ink, 5) << "the 7 of square 880 in the current cell";
  const ui::Rect found = Form1->Label4.FormRect();
  int foundInk = 0;
  for (int x = found.left + 40; x < found.Right(); ++x)
    for (int y = found.top; y < found.Bottom(); ++y)
      foundInk += session.PixelAt(*Form1->Window(), x, y) != ui::colors::Cream;
  EXPECT_GT(foundInk, 20) << "\"Found 880 magic squares\" on the screen";
}

TEST_F(OverALink, TheReportedTimeIncludesTheDrawing) {
  // The run waits for the server once, before it reads the end time: one round trip over the
  // link, far longer than the search and the drawing themselves take here.
  relay.SetDelay(std::chrono::milliseconds(400));
  RunStart();
  const double reported = veltrum::testing::ReportedSeconds();
  EXPECT_GE(reported, 0.8) << Form1->Label1.Caption();
  EXPECT_LE(reported, runSeconds + veltrum::testing::kClockStep) << Form1->Label1.Caption();
}

TEST_F(OverALink, BrowserStepsAndAHeldArrowCostNoReply) {
  RunStart();
  const std::uint64_t before = relay.Replies();
  session.Click(*Form1->Window(), LeftArrow);
  ASSERT_TRUE(Pump([] { return Form1->Label3.Caption() == "N= 879"; }));
  Settle(50);
  EXPECT_EQ(relay.Replies(), before) << "a browser step";

  session.MoveTo(*Form1->Window(), LeftArrow);
  session.ButtonDown();
  ASSERT_TRUE(Pump([] { return Form1->UpDown1.Position() <= 872; }));
  session.ButtonUp();
  Settle(50);
  EXPECT_EQ(relay.Replies(), before) << "a held arrow";
}

}  // namespace
