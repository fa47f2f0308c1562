// Controls on a real window of the virtual X server, read back pixel by pixel.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>

#include "testing/x11/XSession.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/StringGrid.h"

namespace ui {
namespace {

using x11::testing::PumpUntil;
using x11::testing::Settle;
using x11::testing::XSession;

// A form with one control of each tested kind at fixed places, so the tests can name pixels and
// click points as plain numbers. The controls are members, built before the constructor's body
// gives them their parent.
class TTestForm : public TForm {
 public:
  TTestForm() : TForm(Application->GetPlatform()) {
    SetBounds(40, 40, 300, 120);
    SetCaption("Controls");
    // The label test tells text from background by counting pixels that differ from this colour.
    SetColor(colors::Cream);
    SetFont(FontSpec{{"IPAPGothic", "sans-serif"}, 12, false});
    Button.SetParent(this);
    Button.SetBounds(10, 10, 60, 20);
    Button.SetCaption("Go");
    Button.SetTabOrder(0);
    Button.OnClick = [this](TObject*) { ++clicks; };
    Grid.SetParent(this);
    // Just holds the cells: four columns of 24 pixels, each with a line after it, make 4 * 25 =
    // 100, and four rows of 16 make 4 * 17 = 68.
    Grid.SetBounds(10, 40, 100, 68);
    Grid.SetColCount(4);
    Grid.SetRowCount(4);
    Grid.SetDefaultColWidth(24);
    Grid.SetDefaultRowHeight(16);
    Grid.SetTabOrder(1);
    Line.SetParent(this);
    Line.SetBounds(120, 40, 10, 10);
    // Every test starts with the button focused: Space presses it without a Tab first, and one Tab
    // reaches the grid.
    SetActiveControl(&Button);
  }
  TButton Button;
  TStringGrid Grid;
  TLabel Line;
  // Starts at 0 in each test, since SetUp builds a new form, so the tests compare it with absolute
  // numbers.
  int clicks = 0;
};

// Gives each test a new form that is already on the screen, painted and focused through the X
// session.
class LiveControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The application outlives the suite's tests, so it is initialized once at most from here,
    // also if the suite is set up again in the same process.
    if (Application->MainForm() == nullptr && !initialized_) {
      Application->Initialize();
      initialized_ = true;
    }
  }
  void SetUp() override {
    form = std::make_unique<TTestForm>();
    form->Show();
    // The window appears only as events are handled, so the loop has to run before the focus can
    // be given. A failure here ends SetUp and skips the test's body.
    ASSERT_TRUE(PumpUntil(*Application, [&] { return form->Showing(); }));
    Settle(*Application);
    session.Focus(*form->Window());
  }
  // Counts the pixels of a rectangle (form coordinates) that differ from colour.
  int PixelsOtherThan(const Rect& r, Color color) {
    // The comparison adds 0 or 1 for each pixel; Right() and Bottom() themselves are not read.
    int count = 0;
    for (int y = r.top; y < r.Bottom(); ++y)
      for (int x = r.left; x < r.Right(); ++x)
        count += session.PixelAt(*form->Window(), x, y) != color;
    return count;
  }

  static bool initialized_;
  std::unique_ptr<TTestForm> form;
  XSession session;
};

bool LiveControls::initialized_ = false;

TEST_F(LiveControls, LabelTakesTheSizeOfItsTextAndPaintsAtOnceWithinIt) {
  TLabel& line = form->Line;
  line.SetCaption("MMMMMMMMMMMMMMMM");
  EXPECT_EQ(line.Left(), 120);
  EXPECT_EQ(line.Width(), form->GetFont().TextWidth("MMMMMMMMMMMMMMMM"));
  EXPECT_EQ(line.Height(), form->GetFont().LineHeight());
  // Kept from before the caption shrinks, because FormRect() then gives the smaller area.
  const Rect longExtent = line.FormRect();
  line.Repaint();  // no event loop: the repaint alone puts the text on the screen
  form->WaitUntilOnScreen();
  // The right half of the long text, about eight of its sixteen letters, which a single M at the
  // same left edge cannot reach.
  const Rect tail{longExtent.left + longExtent.width / 2, longExtent.top, longExtent.width / 2,
                  longExtent.height};
  EXPECT_GT(PixelsOtherThan(tail, colors::Cream), 0);

  line.SetCaption("M");
  EXPECT_LT(line.Width(), longExtent.width);
  line.Repaint();
  form->WaitUntilOnScreen();
  // The given-up area keeps the old text until the event loop's next paint clears it.
  EXPECT_GT(PixelsOtherThan(tail, colors::Cream), 0);
  // The intersection equals the old extent only if the damage covers all of it, not just the strip
  // that was given up.
  EXPECT_EQ(form->Damage().Intersect(longExtent), longExtent);
  Settle(*Application);
  EXPECT_EQ(PixelsOtherThan(tail, colors::Cream), 0);
}

TEST_F(LiveControls, GridShowsTheCurrentCellInSelectionColoursUntilItHasTheFocus) {
  TStringGrid& grid = form->Grid;
  // CellRect counts from the grid's own corner, while pixels are read in form coordinates.
  const Rect topLeft = grid.CellRect(0, 0).Offset(grid.Left(), grid.Top());
  const Point inside{topLeft.left + 12, topLeft.top + 8};
  EXPECT_EQ(session.PixelAt(*form->Window(), inside.x, inside.y), colors::Highlight);
  // Grid lines after every column and row.
  EXPECT_EQ(session.PixelAt(*form->Window(), grid.Left() + 24, grid.Top() + 5), colors::Silver);
  EXPECT_EQ(session.PixelAt(*form->Window(), grid.Left() + 5, grid.Top() + 16), colors::Silver);
  // Column 0 takes pixels 0 to 23 and its line pixel 24, so 30 lies in the next cell, which is not
  // the current one.
  EXPECT_EQ(session.PixelAt(*form->Window(), grid.Left() + 30, grid.Top() + 5), colors::Window);

  session.KeyTap(XK_Tab);
  ASSERT_TRUE(PumpUntil(*Application, [&] { return grid.Focused(); }));
  Settle(*Application);
  EXPECT_EQ(session.PixelAt(*form->Window(), inside.x, inside.y), colors::Window);
}

// Focus rectangles and the grid's focused cell follow the window's activation.
TEST_F(LiveControls, FocusShowsOnlyWhileTheWindowIsActive) {
  TButton& button = form->Button;
  TStringGrid& grid = form->Grid;
  // The top edge of a rectangle 2 pixels inside the button: 56 pixels from (12, 12). As 56 is
  // even, alternate dots make 28 whichever pixel they start on.
  const Rect focusEdge{button.Left() + 2, button.Top() + 2, button.Width() - 4, 1};
  const Rect topLeft = grid.CellRect(0, 0).Offset(grid.Left(), grid.Top());
  const Point insideCell{topLeft.left + 12, topLeft.top + 8};
  ASSERT_TRUE(PumpUntil(*Application, [&] { return form->WindowActive(); }));
  // Focus rectangles show once the keyboard has been used in the window.
  form->Window()->ShowFocusCues();
  button.Invalidate();
  Settle(*Application);
  // The dotted line inverts every other pixel of the button's face.
  EXPECT_EQ(PixelsOtherThan(focusEdge, colors::ButtonFace), focusEdge.width / 2);

  session.FocusElsewhere();
  ASSERT_TRUE(PumpUntil(*Application, [&] { return !form->WindowActive(); }));
  Settle(*Application);
  EXPECT_EQ(PixelsOtherThan(focusEdge, colors::ButtonFace), 0);

  // The grid's focus: in an inactive window its current cell shows as selected.
  grid.SetFocus();
  Settle(*Application);
  EXPECT_EQ(session.PixelAt(*form->Window(), insideCell.x, insideCell.y), colors::Highlight);
  session.Focus(*form->Window());
  ASSERT_TRUE(PumpUntil(*Application, [&] { return form->WindowActive(); }));
  Settle(*Application);
  EXPECT_EQ(session.PixelAt(*form->Window(), insideCell.x, insideCell.y), colors::Window);
  EXPECT_EQ(PixelsOtherThan(focusEdge, colors::ButtonFace), 0) << "the button lost the focus";
}

TEST_F(LiveControls, ArrowKeysMoveTheCurrentCellAndShiftExtendsTheSelection) {
  TStringGrid& grid = form->Grid;
  grid.SetFocus();
  const struct {
    unsigned long key;
    bool shift;
    int col, row;
    // First column, first row, then the width and height in cells.
    Rect selection;
  } steps[] = {
      {XK_Right, false, 1, 0, {1, 0, 1, 1}},
      {XK_Down, false, 1, 1, {1, 1, 1, 1}},
      {XK_Right, true, 2, 1, {1, 1, 2, 1}},
      {XK_Down, true, 2, 2, {1, 1, 2, 2}},
      {XK_Left, false, 1, 2, {1, 2, 1, 1}},
      {XK_Up, false, 1, 1, {1, 1, 1, 1}},
      {XK_Up, false, 1, 0, {1, 0, 1, 1}},
      {XK_Up, false, 1, 0, {1, 0, 1, 1}},  // stays at the edge
  };
  // Each step goes on from the last. With Shift the selection grows from (1, 1) to 2 by 2 cells;
  // the plain Left then moves from the current cell (2, 2) to (1, 2) and selects that alone.
  for (const auto& step : steps) {
    session.KeyTap(step.key, step.shift);
    Settle(*Application, 60);
    EXPECT_EQ(grid.Col(), step.col);
    EXPECT_EQ(grid.Row(), step.row);
    EXPECT_EQ(grid.Selection(), step.selection);
  }
}

TEST_F(LiveControls, TabMovesBetweenTabStopsAndSpaceOrEnterPressesTheButton) {
  session.KeyTap(XK_space);
  ASSERT_TRUE(PumpUntil(*Application, [&] { return form->clicks == 1; }));
  session.KeyTap(XK_Return);
  ASSERT_TRUE(PumpUntil(*Application, [&] { return form->clicks == 2; }));
  session.KeyTap(XK_Tab);
  ASSERT_TRUE(PumpUntil(*Application, [&] { return form->Grid.Focused(); }));
  session.KeyTap(XK_space);
  // A press that must not happen gives nothing to wait for, so the events are left to settle
  // before counting.
  Settle(*Application);
  EXPECT_EQ(form->clicks, 2) << "Space on the grid pressed the button";
  // The grid is the last tab stop, so Tab wraps to the button, and Shift+Tab from the first stop
  // wraps back to the grid.
  session.KeyTap(XK_Tab);
  ASSERT_TRUE(PumpUntil(*Application, [&] { return form->Button.Focused(); }));
  session.KeyTap(XK_Tab, true);
  ASSERT_TRUE(PumpUntil(*Application, [&] { return form->Grid.Focused(); }));
}

TEST_F(LiveControls, AClickRunsTheButtonOnlyWhenReleasedOverIt) {
  session.Click(*form->Window(), {20, 15});
  ASSERT_TRUE(PumpUntil(*Application, [&] { return form->clicks == 1; }));
  session.MoveTo(*form->Window(), {20, 15});
  session.ButtonDown();
  // Still inside the form but over none of its controls; the button ends at x = 70, y = 30.
  session.MoveTo(*form->Window(), {200, 100});
  session.ButtonUp();
  Settle(*Application);
  EXPECT_EQ(form->clicks, 1);
}

TEST_F(LiveControls, AReleaseOutsideTheWindowStillEndsThePress) {
  session.MoveTo(*form->Window(), {20, 15});
  session.ButtonDown();
  session.MoveTo(*form->Window(), {-30, -30});  // off the window, over the desktop
  session.ButtonUp();
  Settle(*Application);
  EXPECT_EQ(form->clicks, 0);
  // Had the release not come here, the button would still hold the mouse and miss this click.
  session.Click(*form->Window(), {20, 15});
  ASSERT_TRUE(PumpUntil(*Application, [&] { return form->clicks == 1; }));
}

}  // namespace
}  // namespace ui
