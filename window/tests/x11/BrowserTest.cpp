// Stepping through the stored squares with the arrows, pressed for real through XTest.
#include <string>

#include "window/Answers.h"
#include "window/tests/GridText.h"
#include "window/tests/x11/MainWindowFixture.h"

namespace {

using veltrum::testing::GridText;

constexpr ui::Point LeftArrow{66, 141};
constexpr ui::Point RightArrow{90, 141};

class Browser : public MainWindow {
 protected:
  void RunStart() {
    session.Click(Window(), {40, 16});
    ASSERT_TRUE(Pump([] { return Form1->Label4.Caption() == "Found 880 magic squares"; }, 20000));
  }
  void ClickAndSettle(ui::Point at) {
    session.Click(Window(), at);
    Settle(50);
  }
  // The square that the index line names, as the table holds it.
  static std::string SquareNamedByIndexLine() {
    const std::string& line = Form1->Label3.Caption();
    const int number = std::stoi(line.substr(3));
    return SquareText(Form1->Search.Squares[number - 1]);
  }
};

TEST_F(Browser, RightAfterARunTheArrowsStepBackAndKeepTheLastSquare) {
  RunStart();
  ClickAndSettle(RightArrow);
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  EXPECT_EQ(GridText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  EXPECT_EQ(Form1->UpDown1.Position(), 879);

  ClickAndSettle(LeftArrow);
  EXPECT_EQ(Form1->Label3.Caption(), "N= 879");
  EXPECT_EQ(GridText(), SquareText(Form1->Search.Squares[878]));
  EXPECT_EQ(Form1->Search.Count, 878);
  ClickAndSettle(RightArrow);
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  EXPECT_EQ(GridText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
}

TEST_F(Browser, BeforeAnyRunTheLeftArrowDoesNothingAndTheRightShowsAnEmptySquare) {
  ClickAndSettle(LeftArrow);
  EXPECT_EQ(Form1->Label3.Caption(), "N=");
  EXPECT_EQ(Form1->StringGrid1.Cell(0, 0), "");
  ClickAndSettle(RightArrow);
  EXPECT_EQ(Form1->Label3.Caption(), "N= 2");
  EXPECT_EQ(GridText(), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

TEST_F(Browser, TheEndsOfTheRangeShowTheFirstAndTheLastSquare) {
  RunStart();
  const struct {
    std::int16_t position;
    const char* line;
    const char* square;
  } cases[] = {
      {0, "N= 1", "1 14 15 4 6 12 9 7 11 5 8 10 16 3 2 13"},
      {879, "N= 880", "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8"},
  };
  for (const auto& c : cases) {
    Form1->UpDown1.SetPosition(c.position);
    Form1->UpDown1Click(&Form1->UpDown1, ui::TUDBtnType::btNext);
    EXPECT_EQ(Form1->Label3.Caption(), c.line);
    EXPECT_EQ(GridText(), c.square);
  }
  // --list prints the same squares first and last.
  const std::string list = veltrum::SquareListText();
  EXPECT_EQ(list.substr(0, list.find('\n')), cases[0].square);
  EXPECT_EQ(list.substr(list.rfind('\n', list.size() - 2) + 1),
            std::string(cases[1].square) + "\n");
}

TEST_F(Browser, HoldingAnArrowWalksThroughTheSquares) {
  RunStart();
  session.MoveTo(Window(), LeftArrow);
  session.ButtonDown();
  ASSERT_TRUE(Pump([] { return Form1->UpDown1.Position() <= 874; }, 5000));
  session.ButtonUp();
  Settle(300);
  const int stoppedAt = Form1->UpDown1.Position();
  Settle(300);
  EXPECT_EQ(Form1->UpDown1.Position(), stoppedAt) << "the walk goes on after the release";
  EXPECT_EQ(Form1->Label3.Caption(), "N= " + std::to_string(stoppedAt + 1));
  EXPECT_EQ(GridText(), SquareNamedByIndexLine());
}

TEST_F(Browser, AHoldEndsWhenAnotherProgramTakesThePointer) {
  session.MoveTo(Window(), RightArrow);
  session.ButtonDown();
  ASSERT_TRUE(Pump([] { return Form1->UpDown1.Position() >= 2; }, 5000));
  // A window manager hides the window and takes the pointer for itself: the server ends the
  // program's grab, and the release goes to the other program.
  session.Minimize(Window());
  ASSERT_TRUE(session.GrabPointer()) << "the program still holds the pointer";
  session.ButtonUp();
  Settle(200);
  const int stoppedAt = Form1->UpDown1.Position();
  Settle(600);
  EXPECT_EQ(Form1->UpDown1.Position(), stoppedAt) << "the hold runs on without the pointer";

  session.UngrabPointer();
  session.Restore(Window());
  ASSERT_TRUE(Pump([] { return Form1->Showing(); }));
  Settle();
  // The face of the right arrow, beside its triangle, is drawn released.
  EXPECT_EQ(Pixel(RightArrow.x + 6, RightArrow.y - 5), ui::colors::ButtonFace);
  // A new press works as before.
  session.Click(Window(), RightArrow);
  EXPECT_TRUE(Pump([&] { return Form1->UpDown1.Position() == stoppedAt + 1; }));
}

}  // namespace
