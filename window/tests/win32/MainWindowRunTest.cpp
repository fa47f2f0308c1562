// The main window under Windows, created as the program creates it: a click on Start runs the
// whole search on screen, and the window ends with the last square, its counts and its colours.
// The window follows the user's settings: system colours, the decimal character, focus
// rectangles only once the keyboard is used, and a hold on an arrow that the system cancels.
// Alt+Left and Alt+Right, typed as system keys, step the browser as the arrows do, without a
// beep or the window menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "testing/win32/UserSettings.h"
#include "testing/win32/WindowProbe.h"
#include "ui/Application.h"
#include "ui/win32/Win32Platform.h"
#include "window/Unit1.h"
#include "window/tests/win32/MainWindowFixture.h"

namespace {

using ui::win32::testing::PostClick;
using ui::win32::testing::PumpUntil;
using ui::win32::testing::ScreenPixel;

class MainWindowWithUserSettings : public MainWindow {
 protected:
  // One window for all tests, made while focus rectangles show only once the keyboard is used,
  // which is how Windows starts unless the user asks for them at all times.
  static void SetUpTestSuite() {
    cues = new ui::win32::testing::ScopedKeyboardCues(false);
    Open();
  }
  static void TearDownTestSuite() {
    delete cues;
    cues = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(WaitUntilShown()); }

  // What the browser shows and knows: the square's number, the index line, the grid and its
  // current cell.
  static std::string BrowserState() {
    return std::to_string(Form1->Search.Count) + " " + std::to_string(Form1->UpDown1.Position()) +
           " " + IndexLine() + " | " + GridText() + " | cell " +
           std::to_string(Form1->StringGrid1.Col()) + "," +
           std::to_string(Form1->StringGrid1.Row());
  }

  static ui::win32::testing::ScopedKeyboardCues* cues;
};

ui::win32::testing::ScopedKeyboardCues* MainWindowWithUserSettings::cues = nullptr;

TEST_F(MainWindowWithUserSettings, AClickOnStartFindsThe880SquaresOnScreen) {
  ui::NativeWindow& window = Window();
  // The form's background is on the screen once the first paint is done.
  ui::Color background;
  ASSERT_TRUE(PumpUntil(*ui::Application, [&] {
    background = ScreenPixel(window, {3, 150});
    return background == ui::colors::Cream;
  })) << ::testing::PrintToString(background);
  RunStart();

  EXPECT_EQ(Form1->Label4.Caption(), "Found 880 magic squares");
  EXPECT_EQ(IndexLine(), "N= 880");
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
    EXPECT_EQ(ScreenPixel(window, p.at), p.color) << p.at.x << "," << p.at.y;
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

// A key pressed and released through the system's input queue, as a keyboard does; with Alt the
// window gets system keys. The arrows are the extended ones, beside the keypad.
void TypeKey(WORD key, bool withAlt) {
  const auto input = [](WORD code, bool up) {
    INPUT one{};
    one.type = INPUT_KEYBOARD;
    one.ki.wVk = code;
    one.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (code == VK_MENU ? 0 : KEYEVENTF_EXTENDEDKEY);
    return one;
  };
  std::vector<INPUT> keys = {input(key, false), input(key, true)};
  if (withAlt) {
    keys.insert(keys.begin(), input(VK_MENU, false));
    keys.push_back(input(VK_MENU, true));
  }
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

// The messages by which the system beeps at a key or opens the window menu, as the window gets
// them. Should the menu open, two Escapes close it again, so that the test goes on.
std::vector<UINT>* menuMessages = nullptr;
void SeeMenuMessage(HWND window, UINT message) {
  const UINT menu[] = {WM_SYSCHAR, WM_SYSCOMMAND, WM_INITMENU, WM_INITMENUPOPUP, WM_ENTERMENULOOP};
  if (menuMessages == nullptr ||
      std::find(std::begin(menu), std::end(menu), message) == std::end(menu))
    return;
  menuMessages->push_back(message);
  if (message == WM_ENTERMENULOOP)
    for (int i = 0; i < 2; ++i) PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
}
LRESULT CALLBACK SeeSent(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION) SeeMenuMessage(sent->hwnd, sent->message);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK SeePosted(int code, WPARAM wParam, LPARAM lParam) {
  const auto* posted = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE) SeeMenuMessage(posted->hwnd, posted->message);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MainWindowWithUserSettings, AltAndTheArrowKeysStepTheBrowserAsTheArrowsDoWithoutTheMenu) {
  // From Start and from the grid; after a run the known position is one past the last square,
  // so the first step right shows the same square and knows it as 879, and the next does nothing.
  struct Step {
    ui::TControl* focus;
    ui::TUDBtnType arrow;
    int count;  // the square's number afterwards, counted from 0
  };
  const Step steps[] = {
      {&Form1->Button1, ui::TUDBtnType::btNext, 879},
      {&Form1->Button1, ui::TUDBtnType::btNext, 879},
      {&Form1->Button1, ui::TUDBtnType::btPrev, 878},
      {&Form1->StringGrid1, ui::TUDBtnType::btPrev, 877},
      {&Form1->StringGrid1, ui::TUDBtnType::btNext, 878},
      {&Form1->StringGrid1, ui::TUDBtnType::btNext, 879},
  };
  // Takes every step, by a key or by a click on the arrow, and gives the states in between.
  const auto walk = [&](bool byKey) {
    RunStart();
    std::vector<std::string> states;
    for (const Step& step : steps) {
      Form1->SetActiveControl(step.focus);
      if (byKey) {
        TypeKey(step.arrow == ui::TUDBtnType::btPrev ? VK_LEFT : VK_RIGHT, true);
      } else {
        const ui::Rect upDown = Form1->UpDown1.FormRect();
        const ui::Rect box = Form1->UpDown1.ArrowRect(step.arrow).Offset(upDown.left, upDown.top);
        PostClick(Window(), {box.left + box.width / 2, box.top + box.height / 2});
      }
      // A step that changes nothing visible still ends within the pause.
      EXPECT_TRUE(PumpUntil(
          *ui::Application, [&] { return Form1->Search.Count == step.count; }, 5000))
          << (byKey ? "key " : "click ") << states.size();
      Pump(150);
      states.push_back(BrowserState());
    }
    return states;
  };

  std::vector<UINT> seen;
  menuMessages = &seen;
  HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, SeeSent, nullptr, GetCurrentThreadId());
  HHOOK posted = SetWindowsHookExW(WH_GETMESSAGE, SeePosted, nullptr, GetCurrentThreadId());
  ASSERT_NE(sent, nullptr);
  ASSERT_NE(posted, nullptr);
  SetForegroundWindow(Handle());
  ASSERT_TRUE(PumpUntil(*ui::Application, [] { return GetForegroundWindow() == Handle(); }));
  const std::vector<std::string> byKeys = walk(true);
  // Right alone in the grid still moves its current cell, and steps nothing.
  Form1->SetActiveControl(&Form1->StringGrid1);
  const int column = Form1->StringGrid1.Col();
  TypeKey(VK_RIGHT, false);
  EXPECT_TRUE(PumpUntil(*ui::Application, [&] { return Form1->StringGrid1.Col() == column + 1; }));
  EXPECT_EQ(Form1->Search.Count, 879);
  UnhookWindowsHookEx(sent);
  UnhookWindowsHookEx(posted);
  menuMessages = nullptr;

  EXPECT_EQ(seen, std::vector<UINT>{}) << "the system beeped or opened the window menu";
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &thread));
  EXPECT_EQ(thread.flags & GUI_INMENUMODE, 0u);
  EXPECT_FALSE(IsIconic(Handle()));
  EXPECT_FALSE(IsZoomed(Handle()));

  Form1->StringGrid1.KeyDown(ui::Key::Left, false);  // back to the cell the keys started in
  const std::vector<std::string> byClicks = walk(false);
  EXPECT_EQ(byKeys, byClicks);
  ASSERT_EQ(byKeys.size(), std::size(steps));
  EXPECT_EQ(byKeys.front().rfind("879 879 N= 880 | 7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8", 0), 0u)
      << byKeys.front();
  EXPECT_EQ(byKeys[3].rfind("877 877 N= 878 |", 0), 0u) << byKeys[3];
}

}  // namespace
