// The main window at the desktop's pixel density on the virtual X server: the root window's
// Xft.dpi is set as a desktop sets it, before the program connects or while it runs.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/x11/DensityDesktop.h"
#include "testing/x11/XSession.h"
#include "ui/Application.h"
#include "ui/errorbox/ErrorBoxLayout.h"
#include "window/Unit1.h"
#include "window/tests/GridText.h"
#include "window/tests/ScaledWindow.h"
#include "window/tests/TextInk.h"

namespace {

using ui::Rect;
namespace colors = ui::colors;
using ui::x11::testing::PumpUntil;
using ui::x11::testing::Settle;
using veltrum::testing::GridText;

Rect Doubled(const Rect& r) {
  return {2 * r.left, 2 * r.top, 2 * r.width, 2 * r.height};
}

// Everything the window shows apart from its pixels, and where its controls lie.
struct Shown {
  std::string found, elapsed, index, grid;
  int position = 0, known = 0;
  ui::TControl* focus = nullptr;
  std::vector<Rect> bounds;

  static Shown Now() {
    Shown shown{Form1->Label4.Caption(),   Form1->Label1.Caption(),
                Form1->Label3.Caption(),   GridText(),
                Form1->UpDown1.Position(), Form1->UpDown1.KnownPosition(),
                Form1->ActiveControl(),    {}};
    for (ui::TControl* control : std::vector<ui::TControl*>{
             Form1, &Form1->Button1, &Form1->StringGrid1, &Form1->Label1, &Form1->Panel1,
             &Form1->Label3, &Form1->Label4, &Form1->UpDown1})
      shown.bounds.push_back(control->BoundsRect());
    return shown;
  }
  bool SameTextsAs(const Shown& o) const {
    return found == o.found && elapsed == o.elapsed && index == o.index && grid == o.grid &&
           position == o.position && known == o.known && focus == o.focus;
  }
};

class MainWindowDensity : public ::testing::Test {
 protected:
  // Starts the window on a desktop whose Xft.dpi is pixelsPerInch.
  void Open(int pixelsPerInch) {
    desktop.SetDpi(pixelsPerInch);
    ui::Application->Initialize();
    ui::Application->CreateForm(Form1);
    Form1->Show();
    ASSERT_TRUE(PumpUntil(*ui::Application, [] { return Form1->Showing(); }));
    Settle(*ui::Application);
  }
  // Changes the desktop's Xft.dpi while the window runs, and waits until the window follows.
  void ChangeDpi(int pixelsPerInch) {
    desktop.SetDpi(pixelsPerInch);
    ASSERT_TRUE(PumpUntil(*ui::Application, [&] {
      return Form1->PixelsPerInch() == pixelsPerInch &&
             session.ReadHints(Window()).minWidth == Form1->Width();
    }));
    Settle(*ui::Application);
  }
  ui::NativeWindow& Window() { return *Form1->Window(); }
  std::vector<ui::Color> Screenshot() {
    return desktop.Pixels(Window(), {0, 0, Form1->Width(), Form1->Height()});
  }

  ui::x11::testing::DensityDesktop desktop;
  ui::x11::testing::XSession session;
};

class MainWindowAtDensity : public MainWindowDensity, public ::testing::WithParamInterface<int> {};

TEST_P(MainWindowAtDensity, TakesTheScaledFixedSizeAndFitsEverything) {
  const int dpi = GetParam();
  Open(dpi);
  const veltrum::testing::ScaledWindow& scaled = veltrum::testing::WindowAt(dpi);
  const int width = scaled.bounds.width, height = scaled.bounds.height;
  EXPECT_EQ(Form1->BoundsRect(), scaled.bounds);
  const ui::x11::testing::WindowManagerHints hints = session.ReadHints(Window());
  EXPECT_TRUE(hints.hasMinSize && hints.hasMaxSize);
  EXPECT_EQ(hints.minWidth, width);
  EXPECT_EQ(hints.maxWidth, width);
  EXPECT_EQ(hints.minHeight, height);
  EXPECT_EQ(hints.maxHeight, height);
  EXPECT_EQ(session.ScreenOrigin(Window()).x, scaled.bounds.left);
  EXPECT_EQ(session.ScreenOrigin(Window()).y, scaled.bounds.top);
  const std::vector<ui::Color> pixels = Screenshot();
  EXPECT_EQ(pixels.size(), static_cast<std::size_t>(width * height));
  EXPECT_EQ(pixels.back(), colors::Cream) << "the bottom right corner is painted";

  // The longest texts the window shows: each line and cell holds its text, nothing reaches
  // past its parent, and the index line stays clear of the grid.
  Form1->SetLineText(veltrum::StatusLine::Found, "Found 880 magic squares");
  Form1->SetLineText(veltrum::StatusLine::Elapsed, "Elapsed time  1.235E4 sec");
  Form1->SetLineText(veltrum::StatusLine::Index, "N= 880");
  const ui::Font& font = Form1->GetFont();
  EXPECT_EQ(font.LineHeight() >= scaled.fontHeight, true) << font.LineHeight();
  const Rect client{0, 0, width, height};
  for (ui::TControl* control :
       std::vector<ui::TControl*>{&Form1->Button1, &Form1->StringGrid1, &Form1->Label1,
                                  &Form1->Panel1, &Form1->Label4, &Form1->UpDown1}) {
    EXPECT_EQ(control->BoundsRect().Intersect(client), control->BoundsRect()) << control->Name;
  }
  const Rect panel{0, 0, Form1->Panel1.Width(), Form1->Panel1.Height()};
  EXPECT_EQ(Form1->Label3.BoundsRect().Intersect(panel), Form1->Label3.BoundsRect());
  EXPECT_LE(Form1->Label3.FormRect().Bottom(), Form1->StringGrid1.Top());
  EXPECT_LE(Form1->Label4.FormRect().Bottom(), Form1->Label1.Top());
  EXPECT_LE(Form1->UpDown1.FormRect().Bottom(), Form1->Label4.Top());

  const ui::TStringGrid& grid = Form1->StringGrid1;
  const int line = grid.GridLineWidth();
  EXPECT_EQ(line, scaled.gridLine);
  EXPECT_LE(grid.CellRect(3, 3).Right() + line, grid.Width());
  EXPECT_LE(grid.CellRect(3, 3).Bottom() + line, grid.Height());
  const int inset = scaled.textInset;
  EXPECT_LE(inset + font.TextWidth("16"), grid.DefaultColWidth());
  EXPECT_LE(inset + font.LineHeight(), grid.DefaultRowHeight());
  EXPECT_LE(font.TextWidth("Start"), Form1->Button1.Width() - 2 * scaled.textInset);
  EXPECT_LE(font.LineHeight(), Form1->Button1.Height());
}

INSTANTIATE_TEST_SUITE_P(Dpi, MainWindowAtDensity, ::testing::Values(96, 120, 144, 192));

using veltrum::testing::Ink;
using veltrum::testing::InkOf;

// The ink of text drawn with font alone, unclipped: on a window of its own at the top left of
// the screen (clear of the form), with a line's height of room all around it.
Ink InkAlone(ui::x11::testing::DensityDesktop& desktop, const ui::Font& font,
             const std::string& text) {
  const int room = font.LineHeight();
  const Rect area{0, 0, font.TextWidth(text) + 2 * room, font.LineHeight() + 2 * room};
  std::unique_ptr<ui::NativeWindow> window = ui::Application->GetPlatform().CreateWindow(
      {"Ink", "veltrum-ink", {0, 0, area.width, area.height}, true, {}, {}});
  window->Show();
  if (!PumpUntil(*ui::Application, [&] { return window->Visible(); }))
    throw std::runtime_error("the window for the text alone does not show");
  ui::Canvas& canvas = window->BeginPaint(area);
  canvas.FillRect(area, colors::Window);
  canvas.DrawText(font, room, room, text, colors::WindowText);
  window->EndPaint();
  window->WaitUntilOnScreen();
  return InkOf(desktop.Pixels(*window, area), area, {room, room});
}

class MainWindowWholeLetters : public MainWindowDensity,
                               public ::testing::WithParamInterface<int> {};

// After a run, every text of the window, and of the error box at the same density, is drawn
// whole: the ink inside the line box of the label, cell or line equals the ink of the same text
// drawn unclipped on its own. Descenders (g, q, p, y) and ascenders are where text loses rows.
TEST_P(MainWindowWholeLetters, EveryTextIsDrawnWholeAfterARun) {
  const int dpi = GetParam();
  Open(dpi);
  const veltrum::testing::ScaledWindow& scaled = veltrum::testing::WindowAt(dpi);
  session.Click(Window(), scaled.onStart);
  ASSERT_TRUE(PumpUntil(
      *ui::Application, [] { return Form1->Label4.Caption() == "Found 880 magic squares"; },
      20000));
  Settle(*ui::Application);
  ASSERT_EQ(Form1->Label3.Caption(), "N= 880");
  const ui::Font& font = Form1->GetFont();

  // The error box first: it opens over the last window made, which is the form's until the
  // texts are drawn alone. Its lines are the message's, wrapped at its break.
  const std::string message =
      "Not enough memory to keep the squares.\nQuit a program, then try again.";
  std::unique_ptr<ui::Font> boxFont =
      ui::Application->GetPlatform().OpenFont(ui::errorbox::ErrorBoxFont(dpi));
  const ui::errorbox::ErrorBoxLayout box = ui::errorbox::LayOutErrorBox(*boxFont, message, dpi);
  ASSERT_EQ(box.lines.size(), 2u);
  std::vector<Rect> boxLines;
  for (std::size_t i = 0; i < box.lines.size(); ++i) {
    boxLines.push_back({box.textAt.x, box.textAt.y + static_cast<int>(i) * box.lineHeight,
                        boxFont->TextWidth(box.lines[i]), box.lineHeight});
  }
  std::vector<std::vector<ui::Color>> boxPixels;
  const std::string boxTitle = ui::Application->Title();
  std::thread reader([&] {
    boxPixels = ui::x11::testing::DensityDesktop::ReadAndCloseDialog(boxTitle, colors::ButtonFace,
                                                                     boxLines, 10000);
  });
  ui::Application->ShowException(std::runtime_error(message));
  reader.join();
  ASSERT_EQ(boxPixels.size(), boxLines.size()) << "the error box did not show";
  Settle(*ui::Application);  // the form repaints where the box was

  // Each text with its line box, and the pixels of that box.
  struct Text {
    std::string name, text;
    Rect box;
    std::vector<ui::Color> pixels;
    const ui::Font* font;
  };
  const std::vector<ui::Color> shot = Screenshot();
  const auto inWindow = [&shot](const Rect& r) {
    return veltrum::testing::Cut(shot, Form1->Width(), r);
  };
  std::vector<Text> texts;
  for (ui::TLabel* label : {&Form1->Label3, &Form1->Label4, &Form1->Label1}) {
    const Rect at = label->FormRect();
    texts.push_back({label->Name, label->Caption(), at, inWindow(at), &font});
  }
  // A cell's text starts inset from its top left; its box ends at the cell's edges.
  ui::TStringGrid& grid = Form1->StringGrid1;
  const Rect gridAt = grid.FormRect();
  const int inset = scaled.textInset;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const Rect cell = grid.CellRect(col, row).Offset(gridAt.left, gridAt.top);
      const Rect at{cell.left + inset, cell.top + inset, cell.width - inset, cell.height - inset};
      texts.push_back({"cell " + std::to_string(col) + "," + std::to_string(row),
                       grid.Cell(col, row), at, inWindow(at), &font});
    }
  }
  for (std::size_t i = 0; i < box.lines.size(); ++i) {
    texts.push_back({"error box line " + std::to_string(i + 1), box.lines[i], boxLines[i],
                     boxPixels[i], boxFont.get()});
  }

  for (const Text& text : texts) {
    SCOPED_TRACE(text.name + " \"" + text.text + "\"");
    const Ink inside = InkOf(text.pixels, {0, 0, text.box.width, text.box.height}, {0, 0});
    const Ink alone = InkAlone(desktop, *text.font, text.text);
    EXPECT_FALSE(alone.empty());
    EXPECT_EQ(inside, alone) << "in the window: " << veltrum::testing::DescribeInk(inside)
                             << "; alone: " << veltrum::testing::DescribeInk(alone)
                             << "; line box height " << text.box.height;
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, MainWindowWholeLetters, ::testing::Values(96, 120, 144, 192, 240));

TEST_F(MainWindowDensity, At192TheWindowIsThe96WindowDoubledAndComesBackExactly) {
  Open(96);
  const std::vector<ui::Color> at96 = Screenshot();
  std::vector<Rect> text;  // where text lies at 96, doubled, and at 192
  for (ui::TControl* label :
       std::vector<ui::TControl*>{&Form1->Label1, &Form1->Label3, &Form1->Label4})
    text.push_back(Doubled(label->FormRect()));
  // The button's caption and its focus rectangle, which stays a one-pixel dotted line.
  text.push_back(Doubled(Form1->Button1.FormRect().Inflate(-2)));

  ChangeDpi(192);
  ASSERT_EQ(Form1->BoundsRect().width, 316);
  ASSERT_EQ(Form1->BoundsRect().height, 386);
  for (ui::TControl* label :
       std::vector<ui::TControl*>{&Form1->Label1, &Form1->Label3, &Form1->Label4})
    text.push_back(label->FormRect());
  const std::vector<ui::Color> at192 = Screenshot();
  ASSERT_EQ(at192.size(), 4 * at96.size());
  int compared = 0, differing = 0;
  std::string firstDifferences;
  for (int y = 0; y < 386; ++y) {
    for (int x = 0; x < 316; ++x) {
      bool inText = false;
      for (const Rect& r : text) inText = inText || r.Contains({x, y});
      if (inText) continue;
      ++compared;
      if (at192[y * 316 + x] == at96[(y / 2) * 158 + x / 2]) continue;
      if (++differing <= 5) firstDifferences += " " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(differing, 0) << "first at" << firstDifferences;
  EXPECT_GT(compared, 316 * 386 * 3 / 4);

  ChangeDpi(96);
  EXPECT_EQ(Screenshot(), at96) << "back at 96, the window is what it was";
}

TEST_F(MainWindowDensity, AClickOnStartAtTheScaledPlaceRunsTheSearchAt192) {
  Open(192);
  ASSERT_EQ(Form1->Button1.BoundsRect(), (Rect{32, 16, 114, 36}));
  session.Click(Window(), {2 * (16 + 28), 2 * (8 + 9)});
  ASSERT_TRUE(PumpUntil(
      *ui::Application, [] { return Form1->Label4.Caption() == "Found 880 magic squares"; },
      20000));
  Settle(*ui::Application);
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  EXPECT_EQ(GridText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  EXPECT_EQ(Form1->UpDown1.Position(), 879);
  // The status lines, drawn at the doubled font, leave the cream around them untouched.
  const Rect found = Form1->Label4.FormRect();
  EXPECT_EQ(session.PixelAt(Window(), found.Right() + 4, found.top + 12), colors::Cream);
  EXPECT_EQ(ui::x11::testing::XSession::ProgramProtocolErrors(), 0);
}

TEST_F(MainWindowDensity, ALiveChangeKeepsTheSquareTheTextsTheArrowsAndTheFocus) {
  Open(96);
  session.Click(Window(), {44, 17});
  ASSERT_TRUE(PumpUntil(
      *ui::Application, [] { return Form1->Label4.Caption() == "Found 880 magic squares"; },
      20000));
  Settle(*ui::Application);
  // One step back with the left arrow, and the focus to the grid.
  session.Click(Window(), {58 + 10, 133 + 8});
  ASSERT_TRUE(PumpUntil(*ui::Application, [] { return Form1->Label3.Caption() == "N= 879"; }));
  session.Focus(Window());
  session.KeyTap(XK_Tab);
  ASSERT_TRUE(
      PumpUntil(*ui::Application, [] { return Form1->ActiveControl() == &Form1->StringGrid1; }));
  Settle(*ui::Application);
  const Shown before = Shown::Now();
  const ui::Point origin = session.ScreenOrigin(Window());
  const std::vector<ui::Color> at96 = Screenshot();

  ChangeDpi(192);
  const Shown doubled = Shown::Now();
  EXPECT_TRUE(doubled.SameTextsAs(before)) << doubled.index << " / " << doubled.grid;
  EXPECT_EQ(Form1->UpDown1.BoundsRect(), Doubled(before.bounds[7]));
  EXPECT_EQ(session.ScreenOrigin(Window()).x, origin.x) << "the window stays in place";
  EXPECT_EQ(session.ScreenOrigin(Window()).y, origin.y);
  // The arrows work at their new place: right shows square 880 again.
  session.Click(Window(), {2 * (58 + 30), 2 * (133 + 8)});
  ASSERT_TRUE(PumpUntil(*ui::Application, [] { return Form1->Label3.Caption() == "N= 880"; }));
  session.Click(Window(), {2 * (58 + 10), 2 * (133 + 8)});
  ASSERT_TRUE(PumpUntil(*ui::Application, [] { return Form1->Label3.Caption() == "N= 879"; }));

  ChangeDpi(96);
  const Shown after = Shown::Now();
  EXPECT_TRUE(after.SameTextsAs(before)) << after.index << " / " << after.grid;
  EXPECT_EQ(after.bounds, before.bounds);
  EXPECT_EQ(Screenshot(), at96);
}

TEST_F(MainWindowDensity, TheNoDropPointerOfADragOnTheGridScalesAndPointsWithItsCentre) {
  Open(96);
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    if (Form1->PixelsPerInch() != dpi) ChangeDpi(dpi);
    const ui::Rect grid = Form1->StringGrid1.FormRect();
    session.MoveTo(Window(), {grid.left + grid.width / 2, grid.top + grid.height / 2});
    session.ButtonDown();
    Settle(*ui::Application);
    const auto pointer = desktop.PointerImage();
    session.ButtonUp();
    Settle(*ui::Application);
    const int size = veltrum::testing::WindowAt(dpi).pointer;
    EXPECT_EQ(pointer.width, size);
    EXPECT_EQ(pointer.height, size);
    // The sign points with its centre, as the system's own does.
    EXPECT_EQ(pointer.hotspot.x, size / 2);
    EXPECT_EQ(pointer.hotspot.y, size / 2);
  }
}

TEST_F(MainWindowDensity, AClientAreaLargerThanTheFormIsPaintedAllOver) {
  Open(96);
  desktop.ForceClientSize(Window(), 400, 300);
  Settle(*ui::Application, 300);
  const std::vector<ui::Color> beyond = desktop.Pixels(Window(), {158, 0, 242, 300});
  const std::vector<ui::Color> below = desktop.Pixels(Window(), {0, 193, 158, 107});
  int notCream = 0;
  for (const auto& pixels : {beyond, below})
    for (const ui::Color& pixel : pixels) notCream += pixel == colors::Cream ? 0 : 1;
  EXPECT_EQ(notCream, 0);
  EXPECT_EQ(session.PixelAt(Window(), 53, 60), colors::Silver) << "the form itself as before";
}

}  // namespace
