#include <X11/keysym.h>

#include <algorithm>
#include <vector>

#include "window/tests/GridText.h"
#include "window/tests/RunStopwatch.h"
#include "window/tests/x11/MainWindowFixture.h"

namespace {

using ui::Rect;
using veltrum::testing::GridText;
namespace colors = ui::colors;

// The form asks for a font that this machine lacks; the fallback is the gothic that the test
// packages install, with a line as tall as the designed 12 pixels at least.
TEST_F(MainWindow, DrawsInTheJapaneseGothicWhereItsOwnFontIsMissing) {
  EXPECT_EQ(Form1->GetFont().FamilyName(), "IPAPGothic");
  EXPECT_GE(Form1->GetFont().LineHeight(), 12);
}

// Start has the focus when the window opens, so Enter presses it; Tab and Shift+Tab move between
// Start and the grid only, the panel and the arrows taking no focus.
TEST_F(MainWindow, EnterPressesStartAndTabMovesBetweenStartAndTheGrid) {
  session.Focus(Window());
  session.KeyTap(XK_Return);
  ASSERT_TRUE(Pump([] { return Form1->Label4.Caption() == "Found 880 magic squares"; }, 20000));
  const struct {
    bool shift;
    ui::TControl* focus;
  } steps[] = {
      {false, &Form1->StringGrid1},
      {false, &Form1->Button1},
      {true, &Form1->StringGrid1},
      {true, &Form1->Button1},
  };
  for (const auto& step : steps) {
    session.KeyTap(XK_Tab, step.shift);
    EXPECT_TRUE(Pump([&step] { return Form1->ActiveControl() == step.focus; }))
        << (step.shift ? "Shift+Tab" : "Tab") << " to " << step.focus->Name;
  }
}

TEST_F(MainWindow, PaintsCreamSkyBlueAndASilverGrid) {
  EXPECT_EQ(Pixel(2, 2), colors::Cream);
  EXPECT_EQ(Pixel(150, 185), colors::Cream);
  // The panel's raised bevel: light on the top and left edges, shadow on the bottom and right.
  EXPECT_EQ(Pixel(16, 32), colors::ButtonHighlight);
  EXPECT_EQ(Pixel(16, 100), colors::ButtonHighlight);
  EXPECT_EQ(Pixel(140, 128), colors::ButtonShadow);
  EXPECT_EQ(Pixel(80, 128), colors::ButtonShadow);
  EXPECT_EQ(Pixel(20, 100), colors::SkyBlue);
  EXPECT_EQ(Pixel(135, 40), colors::SkyBlue);
  // Grid lines after every 24-pixel column and every 16-pixel row, and nowhere else.
  for (int line : {53, 78, 103, 128}) {
    EXPECT_EQ(Pixel(line, 58), colors::Silver) << "column line at x=" << line;
    EXPECT_EQ(Pixel(line - 1, 80), colors::Window) << "cell before x=" << line;
  }
  for (int line : {69, 86, 103, 120}) {
    EXPECT_EQ(Pixel(100, line), colors::Silver) << "row line at y=" << line;
    EXPECT_EQ(Pixel(100, line - 1), colors::Window) << "cell above y=" << line;
  }
  EXPECT_EQ(Pixel(129, 60), colors::SkyBlue) << "the grid is exactly 100 wide";
  // The current top-left cell in selection colours while Start has the focus.
  EXPECT_EQ(Pixel(50, 66), colors::Highlight);
  EXPECT_EQ(Pixel(29, 53), colors::Highlight);
  EXPECT_EQ(Pixel(54, 54), colors::Window);
  // Before a run every cell is empty: each 24 by 16 cell all of its fill, without ink.
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const ui::Color fill = row == 0 && col == 0 ? colors::Highlight : colors::Window;
      const std::vector<ui::Color> cell =
          session.Pixels(Window(), {29 + 25 * col, 53 + 17 * row, 24, 16});
      ASSERT_EQ(cell.size(), 24u * 16u);
      EXPECT_EQ(std::count(cell.begin(), cell.end(), fill), 24 * 16)
          << "cell " << col << "," << row;
    }
  }
}

TEST_F(MainWindow, AsksTheWindowManagerForAFixedSizeWindowAtItsPlace) {
  const ui::x11::testing::WindowManagerHints hints = session.ReadHints(Window());
  EXPECT_EQ(hints.name, "Veltrum");
  EXPECT_EQ(hints.netName, "Veltrum");
  EXPECT_EQ(hints.resName, "veltrum");
  EXPECT_EQ(hints.resClass, "Veltrum");
  EXPECT_TRUE(hints.hasMinSize && hints.hasMaxSize);
  EXPECT_EQ(hints.minWidth, 158);
  EXPECT_EQ(hints.maxWidth, 158);
  EXPECT_EQ(hints.minHeight, 193);
  EXPECT_EQ(hints.maxHeight, 193);
  EXPECT_TRUE(hints.deleteWindowProtocol);
  EXPECT_TRUE(hints.motifHints);
  EXPECT_FALSE(hints.motifResize);
  EXPECT_FALSE(hints.motifMaximize);
  EXPECT_TRUE(hints.motifMinimize);
  EXPECT_TRUE(hints.motifClose);
  using Size = ui::x11::testing::Size;
  EXPECT_EQ(hints.iconSizes, (std::vector<Size>{{16, 16}, {32, 32}, {48, 48}}));
  const ui::Point origin = session.ScreenOrigin(Window());
  EXPECT_EQ(origin.x, 3);
  EXPECT_EQ(origin.y, 112);
}

TEST_F(MainWindow, AClickOnStartRunsTheWholeSearchOnScreen) {
  const veltrum::testing::RunStopwatch stopwatch;
  session.Click(Window(), {40, 16});
  ASSERT_TRUE(Pump([] { return Form1->Label4.Caption() == "Found 880 magic squares"; }, 20000));
  const double seen = stopwatch.Seconds();
  Settle();
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  EXPECT_EQ(GridText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  EXPECT_EQ(Form1->UpDown1.Position(), 879);
  EXPECT_EQ(Form1->UpDown1.KnownPosition(), 880);
  // The run takes some time, and no more than the test saw go by from the click to its end.
  const double reported = veltrum::testing::ReportedSeconds();
  EXPECT_GT(reported, 0.0);
  EXPECT_LE(reported, seen + veltrum::testing::kClockStep) << Form1->Label1.Caption();
  EXPECT_EQ(ui::x11::testing::XSession::ProgramProtocolErrors(), 0);
  // The shortened status lines leave no trace of their padded captions once painted.
  const Rect found = Form1->Label4.FormRect();
  EXPECT_EQ(Pixel(found.Right() + 2, found.top + 6), colors::Cream);
}

TEST_F(MainWindow, ALeftPressOnTheGridStartsADragThatChangesNothing) {
  session.MoveTo(Window(), {70, 90});
  session.ButtonDown();
  Settle();
  session.MoveTo(Window(), {150, 150});
  session.ButtonUp();
  Settle();
  EXPECT_EQ(Form1->ActiveControl(), &Form1->Button1);
  EXPECT_EQ(Form1->StringGrid1.Selection(), (Rect{0, 0, 1, 1}));
  EXPECT_EQ(Form1->Label3.Caption(), "N=");
  EXPECT_EQ(Pixel(50, 66), colors::Highlight);
  EXPECT_EQ(ui::x11::testing::XSession::ProgramProtocolErrors(), 0);
}

}  // namespace
