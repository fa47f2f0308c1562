// Laying a form out at the screen's density on a scripted platform: every length comes from the
// design at 96 pixels per inch, at every density and after any sequence of changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/StringGrid.h"
#include "ui/UpDown.h"
#include "ui/tests/ScriptedPlatform.h"

namespace ui {
namespace {

using testing::ScriptedApplicationTest;
using testing::ScriptedPlatform;

// The main window's layout, as designed.
class TDesignedForm : public TForm {
 public:
  explicit TDesignedForm(Platform& platform) : TForm(platform) {
    SetBounds(3, 112, 158, 193);
    SetFont(FontSpec{{"fixed"}, 12, false});
    Panel.SetParent(this);
    Panel.SetBounds(16, 32, 125, 97);
    Index.SetParent(&Panel);
    Index.SetBounds(8, 5, 14, 12);
    Index.SetCaption("N=");
    Grid.SetParent(this);
    Grid.SetBounds(29, 53, 100, 68);
    Grid.SetColCount(4);
    Grid.SetRowCount(4);
    Grid.SetDefaultColWidth(24);
    Grid.SetDefaultRowHeight(16);
    Start.SetParent(this);
    Start.SetBounds(16, 8, 57, 18);
    Found.SetParent(this);
    Found.SetBounds(7, 160, 31, 12);
    Found.SetCaption("Found");
    Arrows.SetParent(this);
    Arrows.SetBounds(58, 133, 41, 17);
  }
  // Members are destroyed before the TForm base. Detaching them all first, the label before the
  // panel that holds it, leaves no parent with a child that is already gone.
  ~TDesignedForm() override {
    for (TControl* control : std::vector<TControl*>{&Index, &Panel, &Grid, &Start, &Found, &Arrows})
      control->SetParent(nullptr);
  }

  // Every length of the layout, for comparing two forms.
  std::vector<int> Lengths() {
    // The order is fixed, so the same index means the same length in two forms' lists.
    std::vector<int> lengths;
    for (TControl* control :
         std::vector<TControl*>{this, &Panel, &Index, &Grid, &Start, &Found, &Arrows}) {
      const Rect r = control->BoundsRect();
      lengths.insert(lengths.end(), {r.left, r.top, r.width, r.height});
    }
    lengths.insert(lengths.end(),
                   {Grid.DefaultColWidth(), Grid.DefaultRowHeight(), Grid.GridLineWidth(),
                    GetFont().LineHeight(), Arrows.ArrowRect(TUDBtnType::btNext).left});
    return lengths;
  }

  TPanel Panel;
  TLabel Index;
  TStringGrid Grid;
  TButton Start;
  TLabel Found;
  TUpDown Arrows;
};

class FormScale : public ScriptedApplicationTest {
 protected:
  std::unique_ptr<TDesignedForm> NewForm() { return std::make_unique<TDesignedForm>(*platform); }
  void SendDensity(TForm& form, int pixelsPerInch) {
    Event event;
    event.type = Event::Type::DensityChanged;
    event.window = form.Window();
    event.pixelsPerInch = pixelsPerInch;
    // The event names the form's window, so the form must have been shown. WaitEvent takes one
    // event off the script at a time, and the loop runs until none is left.
    platform->script.push_back(event);
    while (!platform->script.empty()) application.HandleMessage(0);
  }
};

TEST_F(FormScale, EveryLengthScalesFromTheDesign) {
  // Expected values are the design times density / 96, with halves rounded up: at 120 the form's
  // 158 by 193 gives 197.5 by 241.25, so 198 by 241. The arrow's edge also scales from the
  // design's 20: at 144 it is 30, not half of the scaled width 62. Columns give way where they
  // would not fit: at 144 they are 35, not 36, as 4 * (35 + 2) = 148 fits into 150.
  const struct {
    int pixelsPerInch;
    Rect form, grid, arrows;
    int colWidth, rowHeight, line, fontHeight, nextArrowLeft, foundLeft;
  } cases[] = {
      {96, {3, 112, 158, 193}, {29, 53, 100, 68}, {58, 133, 41, 17}, 24, 16, 1, 12, 20, 7},
      {120, {4, 140, 198, 241}, {36, 66, 125, 85}, {73, 166, 51, 21}, 30, 20, 1, 15, 25, 9},
      // Rounded one by one, the columns and lines would come to 152 of 150 pixels.
      {144, {5, 168, 237, 290}, {44, 80, 150, 102}, {87, 200, 62, 26}, 35, 23, 2, 18, 30, 11},
      {192, {6, 224, 316, 386}, {58, 106, 200, 136}, {116, 266, 82, 34}, 48, 32, 2, 24, 40, 14},
      {72, {2, 84, 119, 145}, {22, 40, 75, 51}, {44, 100, 31, 13}, 17, 11, 1, 9, 15, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pixelsPerInch);
    auto form = NewForm();
    form->ScaleTo(c.pixelsPerInch);
    EXPECT_EQ(form->BoundsRect(), c.form);
    EXPECT_EQ(form->Grid.BoundsRect(), c.grid);
    EXPECT_EQ(form->Arrows.BoundsRect(), c.arrows);
    EXPECT_EQ(form->Grid.DefaultColWidth(), c.colWidth);
    EXPECT_EQ(form->Grid.DefaultRowHeight(), c.rowHeight);
    EXPECT_EQ(form->Grid.GridLineWidth(), c.line);
    EXPECT_EQ(form->GetFont().LineHeight(), c.fontHeight);
    EXPECT_EQ(form->Arrows.ArrowRect(TUDBtnType::btNext).left, c.nextArrowLeft);
    // Labels keep their designed place and size themselves in the scaled font.
    EXPECT_EQ(form->Found.Left(), c.foundLeft);
    // The width comes from the text, not from the designed 31: at 120 the font is 15 high, a
    // character is 15 / 2 = 7 wide, and five of them make 35.
    EXPECT_EQ(form->Found.Width(), form->GetFont().TextWidth("Found"));
    EXPECT_EQ(form->Found.Height(), c.fontHeight);
  }
}

TEST_F(FormScale, AnyDensityFollowsAnyOtherExactly) {
  auto travelled = NewForm();
  // Scaling from the previous density would pile up rounding errors. The form's left of 3 becomes
  // 2 at 72, and taking that 2 on to 192 would give 5, where the design gives 6.
  for (const int pixelsPerInch : {120, 144, 72, 192, 168, 120, 96, 240, 96}) {
    SCOPED_TRACE(pixelsPerInch);
    travelled->ScaleTo(pixelsPerInch);
    auto direct = NewForm();
    direct->ScaleTo(pixelsPerInch);
    EXPECT_EQ(travelled->Lengths(), direct->Lengths());
  }
}

TEST_F(FormScale, BoundsSetWhileScaledCountAsDesignedAtThatDensity) {
  auto form = NewForm();
  form->ScaleTo(192);
  // Bounds set at 192 replace the design at twice its size, so they are halved to 20, 8, 60, 18 at
  // 96, and 144 gives one and a half times that.
  form->Start.SetBounds(40, 16, 120, 36);  // moved only
  form->ScaleTo(96);
  EXPECT_EQ(form->Start.BoundsRect(), (Rect{20, 8, 60, 18}));
  form->ScaleTo(144);
  EXPECT_EQ(form->Start.BoundsRect(), (Rect{30, 12, 90, 27}));
}

TEST_F(FormScale, TheGridsCellsAndLinesFitItAtEveryDensity) {
  for (int pixelsPerInch = 48; pixelsPerInch <= 480; ++pixelsPerInch) {
    auto form = NewForm();
    form->ScaleTo(pixelsPerInch);
    const TStringGrid& grid = form->Grid;
    // The last cell is followed by a line too, so the line width is added to its edge. At 144 that
    // is 146 + 2 = 148 of 150 pixels. Four spare pixels would be enough to widen each of the four
    // columns by one, so fewer must remain.
    const Rect last = grid.CellRect(3, 3);
    EXPECT_LE(last.Right() + grid.GridLineWidth(), grid.Width()) << pixelsPerInch;
    EXPECT_LE(last.Bottom() + grid.GridLineWidth(), grid.Height()) << pixelsPerInch;
    // At most a few pixels are left over: the cells still fill the grid.
    EXPECT_GT(last.Right() + grid.GridLineWidth() + 4, grid.Width()) << pixelsPerInch;
    EXPECT_GT(last.Bottom() + grid.GridLineWidth() + 4, grid.Height()) << pixelsPerInch;
  }
}

TEST_F(FormScale, TheWindowTakesTheClientSizeOfItsDensity) {
  // The density is set before the form is shown, because the scripted window takes it over when it
  // is created.
  platform->pixelsPerInch = 144;
  auto form = NewForm();
  form->Show();
  EXPECT_EQ(ScriptedPlatform::ClientOf(*form->Window()), (Rect{0, 0, 237, 290}));

  SendDensity(*form, 192);
  EXPECT_EQ(form->PixelsPerInch(), 192);
  EXPECT_EQ(ScriptedPlatform::ClientOf(*form->Window()), (Rect{0, 0, 316, 386}));
  EXPECT_EQ(form->Found.Caption(), "Found");
  // After a change of density the whole new client area must be due for painting, not just the
  // part that was added.
  EXPECT_EQ(form->Damage(), (Rect{0, 0, 316, 386}));

  // A window that comes up on a screen of another density than the desktop's takes that one.
  platform->pixelsPerInch = 96;
  // A value other than 0 overrides the desktop's density for new windows, so this form must end at
  // 120 although the desktop reports 96.
  platform->windowPixelsPerInch = 120;
  auto other = NewForm();
  other->Show();
  EXPECT_EQ(other->PixelsPerInch(), 120);
  EXPECT_EQ(ScriptedPlatform::ClientOf(*other->Window()), (Rect{0, 0, 198, 241}));
}

}  // namespace
}  // namespace ui
