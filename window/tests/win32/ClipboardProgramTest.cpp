// Veltrum.exe's copies as another process reads them from the Windows clipboard: after a run,
// Ctrl+C gives the grid's selected cells or the whole square shown in CR LF lines of numbers
// separated by tabs; before a run it leaves the clipboard alone; and while another program
// holds the clipboard open, Ctrl+C gives up without the window hanging.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "search/MagicSearch.h"
#include "testing/win32/ProgramProcess.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/WindowsHeaders.h"

namespace {

using ui::win32::testing::ProgramProcess;

// The square as Windows programs paste it: tabs between numbers, CR LF after each row.
std::string WindowsText(const veltrum::Square& square) {
  std::string text;
  for (int i = 0; i < 16; ++i) text += std::to_string(square[i]) + (i % 4 == 3 ? "\r\n" : "\t");
  return text;
}

// The clipboard's text, or "(none)" when it holds none.
std::string ClipboardText() {
  std::string text = "(none)";
  if (!OpenClipboard(nullptr)) return "(busy)";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = ui::win32::Utf8FromWide(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardTextHere(const std::string& text) {
  const std::wstring wide = ui::win32::WideFromUtf8(text);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// Keys through the system's input queue, as a keyboard types them: each stroke a key with the
// modifiers held around it.
struct Stroke {
  WORD key;
  std::vector<WORD> held;
};

void Type(const std::vector<Stroke>& strokes) {
  const auto input = [](WORD code, bool up) {
    INPUT one{};
    one.type = INPUT_KEYBOARD;
    one.ki.wVk = code;
    const bool extended = code >= VK_PRIOR && code <= VK_DOWN;
    one.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return one;
  };
  for (const Stroke& stroke : strokes) {
    std::vector<INPUT> keys;
    for (WORD held : stroke.held) keys.push_back(input(held, false));
    keys.push_back(input(stroke.key, false));
    keys.push_back(input(stroke.key, true));
    for (auto held = stroke.held.rbegin(); held != stroke.held.rend(); ++held)
      keys.push_back(input(*held, true));
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    Sleep(20);
  }
}

const Stroke kCopy{'C', {VK_CONTROL}};

bool WaitForClipboardChange(DWORD since, int timeoutMs) {
  for (int waited = 0; GetClipboardSequenceNumber() == since; waited += 20) {
    if (waited >= timeoutMs) return false;
    Sleep(20);
  }
  return true;
}

class ClipboardProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    search.BuildQuads();
    search.Count = 0;
    search.SearchSquares([](const veltrum::Square&) {});
    program = std::make_unique<ProgramProcess>(VELTRUM_EXECUTABLE);
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(program->WaitForWindow(10000));
    window = static_cast<HWND>(program->Window());
    SetForegroundWindow(window);
    Sleep(200);
  }
  void TearDown() override {
    if (program != nullptr) {
      program->PostQuit();
      program->WaitForExit(10000);
    }
  }
  // What the keys copied, once the clipboard has changed.
  std::string Copied(const std::vector<Stroke>& strokes, int timeoutMs = 5000) {
    const DWORD before = GetClipboardSequenceNumber();
    Type(strokes);
    if (!WaitForClipboardChange(before, timeoutMs)) return "(unchanged)";
    return ClipboardText();
  }
  bool WindowAnswers() {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result) != 0;
  }

  veltrum::MagicSearch search{};
  std::unique_ptr<ProgramProcess> program;
  HWND window = nullptr;
};

TEST_F(ClipboardProgram, CtrlCPutsWhatTheGridShowsOnTheClipboardInCrLfLines) {
  // Before a run the grid is empty: the clipboard keeps what another program put there.
  SetClipboardTextHere("before");
  const DWORD before = GetClipboardSequenceNumber();
  Type({kCopy,
        {VK_TAB, {}},
        kCopy,
        {'A', {VK_CONTROL}},
        kCopy,
        {VK_HOME, {}},
        {VK_TAB, {VK_SHIFT}}});
  Sleep(300);
  EXPECT_EQ(GetClipboardSequenceNumber(), before);
  EXPECT_EQ(ClipboardText(), "before");

  EXPECT_EQ(Copied({{VK_RETURN, {}}, kCopy}, 60000), WindowsText(search.Squares[879]))
      << "the run's last square, with the focus on Start";
  const std::string shown = WindowsText(search.Squares[879]);
  const struct {
    const char* what;
    std::vector<Stroke> keys;  // from Start, and back to it with the grid's selection undone
    std::string copied;
  } cases[] = {
      {"Start", {kCopy}, shown},
      {"the grid's current cell", {{VK_TAB, {}}, kCopy, {VK_TAB, {VK_SHIFT}}}, "7\r\n"},
      {"a block",
       {{VK_TAB, {}},
        {VK_RIGHT, {}},
        {VK_RIGHT, {VK_SHIFT}},
        {VK_DOWN, {VK_SHIFT}},
        kCopy,
        {VK_HOME, {}},
        {VK_PRIOR, {}},
        {VK_TAB, {VK_SHIFT}}},
       "14\t4\r\n6\t12\r\n"},
      {"the grid after Ctrl+A",
       {{VK_TAB, {}}, {'A', {VK_CONTROL}}, kCopy, {VK_HOME, {}}, {VK_TAB, {VK_SHIFT}}},
       shown},
      {"Start after a browse step",
       {{VK_LEFT, {VK_MENU}}, kCopy},
       WindowsText(search.Squares[878])},
      {"the grid after a browse step",
       {{VK_TAB, {}}, {VK_LEFT, {VK_MENU}}, kCopy, {VK_TAB, {VK_SHIFT}}},
       std::to_string(search.Squares[877][0]) + "\r\n"},
      {"the grid after Ctrl+A and browse steps",
       {{VK_TAB, {}},
        {'A', {VK_CONTROL}},
        {VK_RIGHT, {VK_MENU}},
        {VK_RIGHT, {VK_MENU}},
        kCopy,
        {VK_HOME, {}},
        {VK_TAB, {VK_SHIFT}}},
       shown},
  };
  for (const auto& c : cases) {
    SetClipboardTextHere("other");
    EXPECT_EQ(Copied(c.keys), c.copied) << c.what;
  }
}

TEST_F(ClipboardProgram, AClipboardHeldOpenElsewhereIsGivenUpWithoutTheWindowHanging) {
  ASSERT_NE(Copied({{VK_RETURN, {}}, kCopy}, 60000), "(unchanged)");
  SetClipboardTextHere("held");
  ASSERT_TRUE(OpenClipboard(nullptr));
  const DWORD before = GetClipboardSequenceNumber();
  Type({kCopy});
  Sleep(300);
  EXPECT_TRUE(WindowAnswers()) << "the window hangs on a clipboard held open";
  CloseClipboard();
  Sleep(200);
  EXPECT_EQ(GetClipboardSequenceNumber(), before) << "no copy once the clipboard is free";
  EXPECT_EQ(ClipboardText(), "held");
  // The next Ctrl+C copies again.
  EXPECT_EQ(Copied({kCopy}), WindowsText(search.Squares[879]));
}

}  // namespace
