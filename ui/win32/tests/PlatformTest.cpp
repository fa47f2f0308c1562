// The platform: the program's path, waiting for events with and without a timeout, events of
// windows that are gone, UTF-8 to UTF-16 and back, the quit message, the user's colours and
// decimal character, and the message box of a failed start.
#include <cwctype>
#include <string>
#include <thread>
#include <vector>

#include "testing/win32/UserSettings.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/tests/Win32TestSupport.h"

namespace ui::win32 {
namespace {

using PlatformTest = Win32Test;

// Posts messages to real windows and compares what WaitEvent then hands out; the other tests check
// values the platform returns or converts. Tests that need an empty queue call Drain first, so
// that events from showing the window are not taken for the ones under test. The keyboard test
// also watches the message loop through a hook that records into charactersSeen, and the startup
// failure test runs its modal box on a second thread.
TEST_F(PlatformTest, KnowsTheFullPathOfTheRunningProgramInUtf8) {
  const std::string path = platform->ExecutablePath();
  ASSERT_GT(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;
  // The expected ending, with its backslash, is 19 characters long.
  EXPECT_EQ(path.substr(path.size() - 19), "\\ui_win32_tests.exe") << path;
}

TEST_F(PlatformTest, WaitEventReturnsFalseWhenNothingComesInTime) {
  auto window = ShownWindow({20, 20, 100, 50});
  Drain();
  Event event;
  // A timeout of 0 polls without waiting; the 30 below makes the call wait and then give up.
  EXPECT_FALSE(platform->WaitEvent(event, 0));
  EXPECT_FALSE(platform->WaitEvent(event, 30));
}

TEST_F(PlatformTest, HandsOutPostedInputAsEventsOfItsWindowInOrder) {
  auto window = ShownWindow({20, 20, 100, 50});
  HWND handle = WindowHandleOf(*window);
  // Bit 30 says the key was already down, as in auto-repeat; it must still arrive as KeyDown.
  PostMessageW(handle, WM_KEYDOWN, VK_RIGHT, LPARAM{1} << 30);
  PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 9));
  PostMessageW(handle, WM_CLOSE, 0, 0);

  const Event::Type expected[] = {Event::Type::KeyDown, Event::Type::MouseDown, Event::Type::Close};
  for (const Event::Type type : expected) {
    Event event;
    ASSERT_TRUE(platform->WaitEvent(event, 1000));
    EXPECT_EQ(event.type, type);
    EXPECT_EQ(event.window, window.get());
  }
  EXPECT_TRUE(IsWindow(handle)) << "closing is the program's decision";
}

TEST_F(PlatformTest, DropsQueuedEventsOfAWindowThatIsGone) {
  auto gone = ShownWindow({20, 20, 100, 50});
  auto kept = ShownWindow({140, 20, 100, 50});
  Drain();
  // A synchronous WM_PAINT queues an exposure for each window.
  for (NativeWindow* window : {gone.get(), kept.get()}) {
    HWND handle = WindowHandleOf(*window);
    InvalidateRect(handle, nullptr, FALSE);
    UpdateWindow(handle);
  }
  NativeWindow* const keptWindow = kept.get();
  // The exposure of this window was queued first, so without the dropping it would be the next
  // event handed out.
  gone.reset();
  Event event;
  ASSERT_TRUE(platform->WaitEvent(event, 0));
  EXPECT_EQ(event.window, keptWindow);
  EXPECT_EQ(event.type, Event::Type::AreaExposed);
  while (platform->WaitEvent(event, 0)) EXPECT_EQ(event.window, keptWindow);
}

TEST(Utf16, ConvertsBothWaysIncludingCharactersOutsideTheBasicPlane) {
  const struct {
    const char* utf8;
    const wchar_t* wide;
  } cases[] = {
      {"", L""},
      {"Veltrum", L"Veltrum"},
      {"N= 880", L"N= 880"},
      {"\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0", L"\xFF2D\xFF33 \xFF30"},
      {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},  // a surrogate pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.utf8;
    EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.utf8;
  }
  // The literals are split because b is a hexadecimal digit and would otherwise be read as part of
  // the escape. The byte FF never occurs in UTF-8 and becomes U+FFFD, while its neighbours a and b
  // survive.
  EXPECT_EQ(WideFromUtf8("a\xFF"
                         "b"),
            L"a\xFFFD"
            L"b")
      << "invalid input is replaced";
}

}  // namespace
}  // namespace ui::win32

namespace ui::win32 {
namespace {

// The characters that reach the message loop; a system character is kept from opening the
// window's menu, whose modal loop would hold the test up.
std::vector<WPARAM> charactersSeen;

// Runs for messages the thread takes from its queue. Requiring PM_REMOVE keeps a message that is
// merely peeked at from being recorded twice.
LRESULT CALLBACK KeepCharacters(int code, WPARAM wParam, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE &&
      (message->message == WM_CHAR || message->message == WM_SYSCHAR)) {
    charactersSeen.push_back(message->wParam);
    // The hook may change the message before the loop gets it; WM_NULL is then dispatched without
    // effect. The character has been recorded by now.
    if (message->message == WM_SYSCHAR) message->message = WM_NULL;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(PlatformTest, KeyPressesBecomeCharactersAndAPostedQuitEndsTheEvents) {
  auto window = ShownWindow({20, 20, 100, 50});
  HWND handle = WindowHandleOf(*window);
  // A hook on a thread of this process, with its procedure in the same program, needs no module
  // handle.
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, KeepCharacters, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  charactersSeen.clear();
  const UINT scanA = MapVirtualKeyW('A', MAPVK_VK_TO_VSC);
  // The scan code belongs in bits 16 to 23 and the repeat count, here 1, in the low word.
  PostMessageW(handle, WM_KEYDOWN, 'A', (LPARAM{scanA} << 16) | 1);
  // Alt+Space, which opens the window's menu through its character.
  const UINT scanSpace = MapVirtualKeyW(VK_SPACE, MAPVK_VK_TO_VSC);
  // Bit 29 is the context code, which says that Alt is held down.
  PostMessageW(handle, WM_SYSKEYDOWN, VK_SPACE, (LPARAM{1} << 29) | (LPARAM{scanSpace} << 16) | 1);
  Drain();
  // Removed before the assertions, since a failing ASSERT leaves the test at once and would leave
  // the hook installed.
  UnhookWindowsHookEx(hook);
  ASSERT_EQ(charactersSeen.size(), 2u);
  // Shift or Caps Lock may make the character an A, so the case is ignored.
  EXPECT_EQ(towlower(static_cast<wint_t>(charactersSeen[0])), L'a');
  EXPECT_EQ(charactersSeen[1], static_cast<WPARAM>(L' '));

  PostQuitMessage(0);
  Event event;
  ASSERT_TRUE(platform->WaitEvent(event, 1000));
  EXPECT_EQ(event.type, Event::Type::Quit);
  // WM_QUIT belongs to the thread and not to a window, so the event names none.
  EXPECT_EQ(event.window, nullptr);
}

TEST_F(PlatformTest, SystemColoursAreTheDesktopsOwn) {
  const struct {
    Color color;
    int index;
  } cases[] = {
      {colors::Window, COLOR_WINDOW},       {colors::WindowText, COLOR_WINDOWTEXT},
      {colors::ButtonFace, COLOR_BTNFACE},  {colors::ButtonText, COLOR_BTNTEXT},
      {colors::Highlight, COLOR_HIGHLIGHT}, {colors::HighlightText, COLOR_HIGHLIGHTTEXT},
  };
  for (const auto& c : cases) {
    // Three different components reveal a mix-up of red and blue, as COLORREF keeps red in its
    // lowest byte: RGB(12, 34, 56) must come back as 12, 34, 56.
    testing::ScopedSystemColors change({c.index}, {RGB(12, 34, 56)});
    const Color value = platform->SystemColorValue(c.color.system);
    EXPECT_EQ(value, (Color{12, 34, 56})) << c.index;
    // The result is a resolved colour that no longer refers to a system one.
    EXPECT_EQ(value.system, SystemColor::Fixed);
  }
}

// The last two separators take two bytes each in UTF-8, so the result has to be compared as a
// string, not as one char.
TEST_F(PlatformTest, TheDecimalCharacterIsTheUsersInUtf8) {
  const struct {
    const wchar_t* setting;
    const char* utf8;
  } cases[] = {
      {L",", ","},
      {L"\x066B", "\xD9\xAB"},  // the Arabic decimal separator
      {L"\x00B7", "\xC2\xB7"},  // a middle dot
  };
  for (const auto& c : cases) {
    testing::ScopedDecimalSeparator change(c.setting);
    EXPECT_EQ(platform->DecimalSeparator(), c.utf8);
  }
}

// The box is modal and blocks its caller until it is answered, so the report runs on a thread of
// its own while this one finds and closes the box.
TEST(StartupFailure, ShowsAMessageBoxWithTheTitleAndTheText) {
  std::thread report([] { ReportStartupFailure("Veltrum", "cannot create the window Veltrum"); });
  HWND box = nullptr;
  // 1200 tries of 25 ms allow about 30 seconds for the box to appear.
  for (int tries = 0; tries < 1200 && box == nullptr; ++tries) {
    Sleep(25);
    // #32770 is the window class of Windows' dialogs, message boxes included.
    box = FindWindowW(L"#32770", L"Veltrum");
  }
  if (box == nullptr) {
    // Destroying a thread that is still joinable would end the whole test program, and joining
    // could wait forever.
    report.detach();  // still waiting in a box nobody found
    FAIL() << "no message box";
  }
  // The text is the box's static control that is not the icon.
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t buffer[128] = {};
    GetWindowTextW(child, buffer, 128);
    // Only a text that begins with the word counts, which passes over the button's caption.
    if (std::wstring(buffer).find(L"cannot") == 0) text = buffer;
  }
  EXPECT_EQ(text, L"cannot create the window Veltrum");
  // Answers the box as its OK button would; until it closes, the join below cannot return.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  report.join();
}

}  // namespace
}  // namespace ui::win32
