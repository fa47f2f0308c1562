// The main window under Windows, created as the program creates it: a click on Start runs the
// whole search on screen, and the window ends with the last square, its counts and its colours.
// The window follows the user's settings: system colours, the decimal character, focus
// rectangles only once the keyboard is used, and a hold on an arrow that the system cancels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/win32/Win32Platform.h"
#include "ui/win32/testing/UserSettings.h"
#include "ui/win32/testing/WindowProbe.h"
#include "window/Unit1.h"

namespace ui {

void PrintTo(const Color& color, std::ostream* out) {
  *out << '(' << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ')';
}

}  // namespace ui

namespace {

using ui::win32::testing::PostClick;
using ui::win32::testing::PumpUntil;
using ui::win32::testing::ScreenPixel;

std::string GridText() {
  std::string text;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      text += (row + col == 0 ? "" : " ") + Form1->StringGrid1.Cell(col, row);
  return text;
}

class MainWindowWithUserSettings : public ::testing::Test {
 protected:
  // One window for all tests, made while focus rectangles show only once the keyboard is used,
  // which is how Windows starts unless the user asks for them at all times.
  static void SetUpTestSuite() {
    cues = new ui::win32::testing::ScopedKeyboardCues(false);
    ui::Application->Initialize();
    ui::Application->CreateForm(Form1);
    Form1->Show();
  }
  static void TearDownTestSuite() {
    delete cues;
    cues = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(PumpUntil(*ui::Application, [] { return Form1->Showing(); }));
  }

  static HWND Handle() { return ui::win32::WindowHandleOf(*Form1->Window()); }
  static ui::Color Pixel(ui::Point at) { return ScreenPixel(*Form1->Window(), at); }
  // Runs the event loop for a while.
  static void Pump(int ms) {
    PumpUntil(
        *ui::Application, [] { return false; }, ms);
  }
  // A click on Start and the whole run.
  static void RunStart() {
    Form1->Search.Count = 0;                        // the run counts up to 880 again
    PostClick(*Form1->Window(), {16 + 28, 8 + 9});  // the centre of Button1 (16, 8, 57 by 18)
    ASSERT_TRUE(PumpUntil(
        *ui::Application, [] { return Form1->Search.Count == 880; }, 60000));
    ui::Application->ProcessMessages();
  }

  static ui::win32::testing::ScopedKeyboardCues* cues;
};

ui::win32::testing::ScopedKeyboardCues* MainWindowWithUserSettings::cues = nullptr;

TEST_F(MainWindowWithUserSettings, AClickOnStartFindsThe880SquaresOnScreen) {
  ui::NativeWindow& window = *Form1->Window();
  // The form's background is on the screen once the first paint is done.
  ui::Color background;
  ASSERT_TRUE(PumpUntil(*ui::Application, [&] {
    background = ScreenPixel(window, {3, 150});
    return background == ui::colors::Cream;
  })) << ::testing::PrintToString(background);
  RunStart();

  EXPECT_EQ(Form1->Label4.Caption(), "Found 880 magic squares");
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  EXPECT_EQ(Form1->Label1.Caption().rfind("Elapsed time  ", 0), 0u) << Form1->Label1.Caption();
  EXPECT_EQ(GridText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  EXPECT_EQ(Form1->UpDown1.Position(), 879);

  const struct {
    ui::Point at;
    ui::Color color;
  } pixels[] = {
      {{3, 150}, ui::colors::Cream},    // the form, left of the status lines
      {{150, 20}, ui::colors::Cream},   // the form, right of Start
      {{53, 60}, ui::colors::Silver},   // the grid line after the first column
      {{53, 110}, ui::colors::Silver},  // the same line in the last row
  };
  for (const auto& p : pixels) {
    const ui::Color seen = ScreenPixel(window, p.at);
    EXPECT_TRUE(seen == p.color) << p.at.x << "," << p.at.y << ": " << int{seen.r} << " "
                                 << int{seen.g} << " " << int{seen.b};
  }
}

// The pixels of a control as they are on the screen.
std::vector<ui::Color> PixelsOf(ui::TControl& control) {
  const ui::Rect at = control.FormRect();
  std::vector<ui::Color> pixels;
  for (int y = at.top; y < at.Bottom(); ++y)
    for (int x = at.left; x < at.Right(); ++x)
      pixels.push_back(ScreenPixel(*Form1->Window(), {x, y}));
  return pixels;
}

TEST_F(MainWindowWithUserSettings, FocusRectanglesShowOnlyOnceTheKeyboardIsUsed) {
  ASSERT_TRUE(Form1->Button1.Focused());
  Pump(50);
  const std::vector<ui::Color> before = PixelsOf(Form1->Button1);

  // Tab to the grid and back: Start has the focus as before, and shows it now.
  PostMessageW(Handle(), WM_KEYDOWN, VK_TAB, 1);
  ASSERT_TRUE(PumpUntil(*ui::Application, [] { return Form1->StringGrid1.Focused(); }));
  PostMessageW(Handle(), WM_KEYDOWN, VK_TAB, 1);
  ASSERT_TRUE(PumpUntil(*ui::Application, [] { return Form1->Button1.Focused(); }));
  Pump(50);
  EXPECT_NE(PixelsOf(Form1->Button1), before) << "no focus rectangle after Tab";

  // The system hides them again, as it does for a window reached with the mouse.
  SendMessageW(Handle(), WM_UPDATEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  Pump(50);
  EXPECT_EQ(PixelsOf(Form1->Button1), before);
}

TEST_F(MainWindowWithUserSettings, AHoldOnAnArrowEndsWhenTheSystemCancelsIt) {
  // The arrow that has room to walk: the right one in the lower half of the range.
  const int from = Form1->UpDown1.Position();
  const ui::Rect upDown = Form1->UpDown1.FormRect();
  const ui::Rect box =
      Form1->UpDown1.ArrowRect(from < 440 ? ui::TUDBtnType::btNext : ui::TUDBtnType::btPrev)
          .Offset(upDown.left, upDown.top);
  const ui::Point arrow{box.left + box.width / 2, box.top + box.height / 2};
  PostMessageW(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(arrow.x, arrow.y));
  ASSERT_TRUE(
      PumpUntil(*ui::Application, [&] { return std::abs(Form1->UpDown1.Position() - from) >= 2; }));
  // A dialog comes up, say: the system takes the mouse, and the release goes to another window.
  SendMessageW(Handle(), WM_CANCELMODE, 0, 0);
  Pump(200);
  const int stoppedAt = Form1->UpDown1.Position();
  Pump(600);
  EXPECT_EQ(Form1->UpDown1.Position(), stoppedAt) << "the hold runs on";
  // The arrow's face beside its triangle is drawn released.
  EXPECT_EQ(Pixel({box.Right() - 3, box.top + 3}), Form1->Resolve(ui::colors::ButtonFace));
  EXPECT_NE(GetCapture(), Handle());
}

TEST_F(MainWindowWithUserSettings, TheGridAndTheButtonFollowTheSystemColours) {
  const COLORREF window = RGB(255, 255, 200), highlight = RGB(120, 0, 60), face = RGB(30, 30, 30);
  {
    ui::win32::testing::ScopedSystemColors colours({COLOR_WINDOW, COLOR_HIGHLIGHT, COLOR_BTNFACE},
                                                   {window, highlight, face});
    // The system tells every window with WM_SYSCOLORCHANGE, which repaints it. The points lie
    // right in the cells, clear of their text, and left in Start, clear of its caption.
    const ui::Rect grid = Form1->StringGrid1.FormRect();
    const ui::Rect current = Form1->StringGrid1.CellRect(0, 0).Offset(grid.left, grid.top);
    const ui::Rect other = Form1->StringGrid1.CellRect(1, 0).Offset(grid.left, grid.top);
    const ui::Rect start = Form1->Button1.FormRect();
    const struct {
      const char* what;
      ui::Point at;
      COLORREF color;
    } pixels[] = {
        {"a grid cell", {other.Right() - 3, other.top + other.height / 2}, window},
        {"the current cell", {current.Right() - 3, current.top + current.height / 2}, highlight},
        {"the Start button", {start.left + start.width / 5, start.top + start.height / 2}, face},
    };
    for (const auto& p : pixels) {
      const ui::Color expected{GetRValue(p.color), GetGValue(p.color), GetBValue(p.color)};
      EXPECT_TRUE(PumpUntil(
          *ui::Application, [&] { return Pixel(p.at) == expected; }, 2000))
          << p.what << " shows " << ::testing::PrintToString(Pixel(p.at));
    }
  }
  // And back.
  const COLORREF usual = GetSysColor(COLOR_WINDOW);
  const ui::Color expected{GetRValue(usual), GetGValue(usual), GetBValue(usual)};
  EXPECT_TRUE(PumpUntil(
      *ui::Application,
      [&] {
        return Pixel({29 + 25 + 20, 53 + 12}) == expected;
      },
      2000));
}

TEST_F(MainWindowWithUserSettings, TheElapsedTimeCarriesTheUsersDecimalCharacter) {
  ui::win32::testing::ScopedDecimalSeparator separator(L"\x066B");  // the Arabic one
  // A run of whole seconds shows no separator; a second run then shows one.
  std::string seconds;
  for (int run = 0; run < 3 && seconds.find_first_not_of("0123456789") == std::string::npos;
       ++run) {
    RunStart();
    const std::string line = Form1->Label1.Caption();
    ASSERT_EQ(line.rfind("Elapsed time  ", 0), 0u) << line;
    ASSERT_EQ(line.substr(line.size() - 4), " sec") << line;
    seconds = line.substr(14, line.size() - 18);
  }
  const std::size_t at = seconds.find("\xD9\xAB");
  ASSERT_NE(at, std::string::npos) << seconds;
  EXPECT_EQ(seconds.find_first_not_of("0123456789"), at) << seconds;
  EXPECT_EQ(seconds.find_first_not_of("0123456789", at + 2), std::string::npos) << seconds;
}

}  // namespace
