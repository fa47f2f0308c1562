/*
 * Checks the main window from three sides: the state of Form1 and its controls, the pixels it
 * paints, and the hints it hands the window manager. The first three tests look at the window as
 * it opens; the last two send pointer input through the session and let the program handle it
 * before they read the result. The tests share the global Form1, and those that expect an empty
 * grid or "N=" need a form on which no search has run. Pixel positions and click points are in the
 * form's coordinates.
 */
#include "window/tests/GridText.h"
#include "window/tests/MainWindowFixture.h"

namespace {

using ui::Rect;
using veltrum::testing::GridText;
namespace colors = ui::colors;

TEST_F(MainWindow, HoldsItsControlsAsTheFormDescribes) {
  EXPECT_EQ(Form1->Name, "Form1");
  EXPECT_EQ(Form1->Caption(), "Veltrum");
  EXPECT_EQ(Form1->BoundsRect(), (Rect{3, 112, 158, 193}));
  EXPECT_EQ(Form1->GetColor(), colors::Cream);
  EXPECT_EQ(Form1->GetFont().FamilyName(), "IPAPGothic");
  EXPECT_EQ(Form1->GetFont().LineHeight() > 0, true);

  // Left and top count from the parent. StringGrid1 is painted over Panel1 but is the form's
  // child, so its 29, 53 are form coordinates, while Label3 at 8, 5 is placed inside the panel.
  const struct {
    ui::TControl* control;
    const char* name;
    ui::TControl* parent;
    int left, top;
  } layout[] = {
      {&Form1->Label1, "Label1", Form1, 7, 176},
      {&Form1->Label4, "Label4", Form1, 7, 160},
      {&Form1->Panel1, "Panel1", Form1, 16, 32},
      {&Form1->Label3, "Label3", &Form1->Panel1, 8, 5},
      {&Form1->Button1, "Button1", Form1, 16, 8},
      {&Form1->StringGrid1, "StringGrid1", Form1, 29, 53},
      {&Form1->UpDown1, "UpDown1", Form1, 58, 133},
  };
  for (const auto& c : layout) {
    EXPECT_EQ(c.control->Name, c.name);
    EXPECT_EQ(c.control->Parent(), c.parent) << c.name;
    EXPECT_EQ(c.control->Left(), c.left) << c.name;
    EXPECT_EQ(c.control->Top(), c.top) << c.name;
  }
  EXPECT_EQ(Form1->Panel1.BoundsRect(), (Rect{16, 32, 125, 97}));
  EXPECT_EQ(Form1->Panel1.Caption(), "Panel1");
  EXPECT_EQ(Form1->Panel1.GetColor(), colors::SkyBlue);
  EXPECT_EQ(Form1->Button1.BoundsRect(), (Rect{16, 8, 57, 18}));
  EXPECT_EQ(Form1->Button1.Caption(), "Start");
  EXPECT_EQ(Form1->StringGrid1.BoundsRect(), (Rect{29, 53, 100, 68}));
  EXPECT_EQ(Form1->UpDown1.BoundsRect(), (Rect{58, 133, 41, 17}));

  // Labels size themselves to their captions.
  const struct {
    ui::TLabel* label;
    const char* caption;
  } labels[] = {
      {&Form1->Label1, "Elapsed time"}, {&Form1->Label4, "Found"}, {&Form1->Label3, "N="}};
  for (const auto& l : labels) {
    EXPECT_EQ(l.label->Caption(), l.caption);
    // Measured with the form's own font instead of a fixed number, so the check holds whatever
    // widths that font gives its characters.
    EXPECT_EQ(l.label->Width(), Form1->GetFont().TextWidth(l.caption)) << l.caption;
    EXPECT_EQ(l.label->Height(), Form1->GetFont().LineHeight()) << l.caption;
  }

  auto& grid = Form1->StringGrid1;
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.DefaultColWidth(), 24);
  EXPECT_EQ(grid.DefaultRowHeight(), 16);
  EXPECT_EQ(grid.DragMode(), ui::TDragMode::Automatic);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(grid.Cell(col, row), "") << "the grid starts empty";
  // This rectangle counts cells, not pixels: column 0, row 0, one wide and one high.
  EXPECT_EQ(grid.Selection(), (Rect{0, 0, 1, 1}));

  EXPECT_EQ(Form1->UpDown1.Min(), 0);
  // Positions count from 0, so 0 to 879 covers the 880 squares; square N is at position N - 1.
  EXPECT_EQ(Form1->UpDown1.Max(), 879);
  EXPECT_EQ(Form1->UpDown1.Position(), 0);

  EXPECT_EQ(Form1->Button1.TabOrder(), 0);
  EXPECT_EQ(grid.TabOrder(), 1);
  EXPECT_EQ(Form1->Panel1.TabOrder(), 2);
  EXPECT_EQ(Form1->UpDown1.TabOrder(), 3);
  EXPECT_TRUE(Form1->Button1.TabStop() && grid.TabStop());
  // Panel1 and UpDown1 have a place in the tab order but are no tab stops, which leaves the button
  // and the grid.
  EXPECT_FALSE(Form1->Panel1.TabStop() || Form1->UpDown1.TabStop());
  EXPECT_EQ(Form1->ActiveControl(), &Form1->Button1);

  EXPECT_EQ(Form1->Search.Count, 0);
  // ASSERT ends the test at the first square that is not all zeros, so a filled array does not
  // report a failure for each of its squares.
  for (const auto& square : Form1->Search.Squares)
    ASSERT_EQ(SquareText(square), "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
}

TEST_F(MainWindow, PaintsCreamSkyBlueAndASilverGrid) {
  EXPECT_EQ(Pixel(2, 2), colors::Cream);
  EXPECT_EQ(Pixel(150, 185), colors::Cream);
  // The panel's raised bevel: light on the top and left edges, shadow on the bottom and right.
  EXPECT_EQ(Pixel(16, 32), colors::ButtonHighlight);
  EXPECT_EQ(Pixel(16, 100), colors::ButtonHighlight);
  // The panel starts at 16, 32 and is 125 by 97, so x = 140 is its last column and y = 128 its
  // last row.
  EXPECT_EQ(Pixel(140, 128), colors::ButtonShadow);
  EXPECT_EQ(Pixel(80, 128), colors::ButtonShadow);
  EXPECT_EQ(Pixel(20, 100), colors::SkyBlue);
  EXPECT_EQ(Pixel(135, 40), colors::SkyBlue);
  // Grid lines after every 24-pixel column and every 16-pixel row, and nowhere else.
  for (int line : {53, 78, 103, 128}) {
    // Each column takes 25 pixels, 24 of cell and one of line. From the grid's left edge at 29 the
    // first line is at 29 + 24 = 53, the next at 78, and the fourth at 128.
    EXPECT_EQ(Pixel(line, 58), colors::Silver) << "column line at x=" << line;
    // Sampled at y = 80, in the second row, because at y = 58 the pixel before the first line
    // belongs to the highlighted top-left cell.
    EXPECT_EQ(Pixel(line - 1, 80), colors::Window) << "cell before x=" << line;
  }
  for (int line : {69, 86, 103, 120}) {
    // Rows take 17 pixels: 53 + 16 = 69, then 86, 103 and 120. x = 100 lies in the third column,
    // clear of the highlighted cell.
    EXPECT_EQ(Pixel(100, line), colors::Silver) << "row line at y=" << line;
    EXPECT_EQ(Pixel(100, line - 1), colors::Window) << "cell above y=" << line;
  }
  // The grid covers x = 29 to 128, four columns of 25, so 129 is the first pixel where the panel
  // shows again.
  EXPECT_EQ(Pixel(129, 60), colors::SkyBlue) << "the grid is exactly 100 wide";
  // The current top-left cell in selection colours while Start has the focus.
  EXPECT_EQ(Pixel(50, 66), colors::Highlight);
  EXPECT_EQ(Pixel(29, 53), colors::Highlight);
  EXPECT_EQ(Pixel(54, 54), colors::Window);
}

TEST_F(MainWindow, AsksTheWindowManagerForAFixedSizeWindowAtItsPlace) {
  const ui::x11::testing::WindowManagerHints hints = session.ReadHints(Window());
  EXPECT_EQ(hints.name, "Veltrum");
  EXPECT_EQ(hints.netName, "Veltrum");
  EXPECT_EQ(hints.resName, "veltrum");
  EXPECT_EQ(hints.resClass, "Veltrum");
  EXPECT_TRUE(hints.hasMinSize && hints.hasMaxSize);
  EXPECT_EQ(hints.minWidth, 158);
  // Equal minimum and maximum sizes are what tell a window manager that the window cannot be
  // resized.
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
  session.Click(Window(), {40, 16});
  // The final caption marks the end of the search. Without it the checks below would read a run
  // still under way, hence ASSERT.
  ASSERT_TRUE(Pump([] { return Form1->Label4.Caption() == "Found 880 magic squares"; }, 20000));
  Settle();
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  // The last square found, the same as the last line that --list prints.
  EXPECT_EQ(GridText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  EXPECT_EQ(Form1->UpDown1.Position(), 879);
  // After a full run the two differ: Position stands at its maximum, 879, while KnownPosition is
  // one higher, the number of squares found.
  EXPECT_EQ(Form1->UpDown1.KnownPosition(), 880);
  // The time differs from run to run, so just the text around it is checked. Searching backwards
  // from position 0 can match only at the start of the caption.
  EXPECT_EQ(Form1->Label1.Caption().rfind("Elapsed time  ", 0), 0u);
  EXPECT_EQ(Form1->Label1.Caption().substr(Form1->Label1.Caption().size() - 4), " sec");
  EXPECT_EQ(ui::x11::testing::XSession::ProgramProtocolErrors(), 0);
  // The shortened status lines leave no trace of their padded captions once painted.
  const Rect found = Form1->Label4.FormRect();
  EXPECT_EQ(Pixel(found.Right() + 2, found.top + 6), colors::Cream);
}

TEST_F(MainWindow, ALeftPressOnTheGridStartsADragThatChangesNothing) {
  // This point is in column 1, row 2, not the selected cell, so a press that moved the selection
  // would show below.
  session.MoveTo(Window(), {70, 90});
  session.ButtonDown();
  // Lets the program handle the press before the pointer moves off the grid.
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
