// The platform: the program's path, waiting for events with and without a timeout, events of
// windows that are gone, and UTF-8 to UTF-16 and back.
#include <string>

#include "ui/win32/Utf16.h"
#include "ui/win32/tests/Win32TestSupport.h"

namespace ui::win32 {
namespace {

using PlatformTest = Win32Test;

TEST_F(PlatformTest, KnowsTheFullPathOfTheRunningProgramInUtf8) {
  const std::string path = platform->ExecutablePath();
  ASSERT_GT(path.size(), 3u);
  EXPECT_EQ(path.substr(1, 2), ":\\") << path;
  EXPECT_EQ(path.substr(path.size() - 19), "\\ui_win32_tests.exe") << path;
}

TEST_F(PlatformTest, WaitEventReturnsFalseWhenNothingComesInTime) {
  auto window = ShownWindow({20, 20, 100, 50});
  Drain();
  Event event;
  EXPECT_FALSE(platform->WaitEvent(event, 0));
  EXPECT_FALSE(platform->WaitEvent(event, 30));
}

TEST_F(PlatformTest, HandsOutPostedInputAsEventsOfItsWindowInOrder) {
  auto window = ShownWindow({20, 20, 100, 50});
  HWND handle = WindowHandleOf(*window);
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
  EXPECT_EQ(WideFromUtf8("a\xFF"
                         "b"),
            L"a\xFFFD"
            L"b")
      << "invalid input is replaced";
}

}  // namespace
}  // namespace ui::win32
