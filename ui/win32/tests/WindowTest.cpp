// Top-level windows: styles, client size and position on the screen, title and class, whether
// painting can be seen, and the system's messages about capture, colours, focus rectangles and a
// finger held still.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testing/win32/UserSettings.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/tests/Win32TestSupport.h"

namespace ui::win32 {
namespace {

using WindowTest = Win32Test;

// The bounds mix two rectangles: left and top place the outer frame, while width and height
// measure the client area. {3, 112, 158, 193} therefore asks for a frame at 3, 112 around a client
// area of 158 x 193.
TEST_F(WindowTest, KeepsTheClientSizeAtTheRequestedPositionWithTheStylesOfItsKind) {
  const struct {
    Rect bounds;
    bool fixedSize;
  } cases[] = {
      // Windows keeps a captioned window at least about 110 pixels wide: all are wider.
      {{3, 112, 158, 193}, true},
      {{200, 40, 320, 120}, false},
      {{0, 0, 130, 20}, true},
  };
  for (const auto& c : cases) {
    auto window = platform->CreateWindow(Request(c.bounds, c.fixedSize));
    HWND handle = WindowHandleOf(*window);
    const LONG style = GetWindowLongW(handle, GWL_STYLE);
    const LONG expected = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const LONG resizing = WS_THICKFRAME | WS_MAXIMIZEBOX;
    EXPECT_EQ(style & expected, expected) << c.bounds.width;
    // A fixed size must leave out both the thick frame and the maximize box, and a resizable
    // window must have both; one bit without the other fails either way.
    EXPECT_EQ(style & resizing, c.fixedSize ? 0 : resizing) << c.bounds.width;

    RECT client{};
    GetClientRect(handle, &client);
    EXPECT_EQ(client.right - client.left, c.bounds.width);
    EXPECT_EQ(client.bottom - client.top, c.bounds.height);
    RECT outer{};
    GetWindowRect(handle, &outer);
    EXPECT_EQ(outer.left, c.bounds.left);
    EXPECT_EQ(outer.top, c.bounds.top);
    // The frame lies around the client area, which starts below the caption.
    POINT origin{0, 0};
    ClientToScreen(handle, &origin);
    EXPECT_GT(origin.y, outer.top);
  }
}

// The request's icon sizes: the nearest to the system's small size for the caption, the nearest
// to its large size for Alt+Tab, each with its own pixels.
TEST_F(WindowTest, ShowsTheNearestIconSizesOfItsRequest) {
  // The request takes bare pointers to these pixels, so the vectors are declared before the window
  // and outlive it.
  std::vector<std::uint32_t> pixels16(16 * 16, 0xff0000ff), pixels32(32 * 32, 0x80ff0000);
  WindowSpec request = Request({20, 20, 100, 50});
  request.icons = {{16, 16, pixels16.data()}, {32, 32, pixels32.data()}};
  auto window = platform->CreateWindow(request);
  HWND handle = WindowHandleOf(*window);
  // 24 lies midway between the two sizes on offer: a system size of 20 expects the 16 pixel icon,
  // 28 expects the 32 pixel one, and a tie at 24 goes to the smaller.
  const struct {
    WPARAM which;
    int size;
  } cases[] = {{ICON_SMALL, GetSystemMetrics(SM_CXSMICON) <= 24 ? 16 : 32},
               {ICON_BIG, GetSystemMetrics(SM_CXICON) <= 24 ? 16 : 32}};
  for (const auto& c : cases) {
    const auto icon = reinterpret_cast<HICON>(SendMessageW(handle, WM_GETICON, c.which, 0));
    ASSERT_NE(icon, nullptr) << c.which;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, c.size) << c.which;
    EXPECT_EQ(bitmap.bmHeight, c.size) << c.which;
    // GetIconInfo makes new bitmaps that the caller must delete; the icon itself still belongs to
    // the window and is left alone.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  auto plain = platform->CreateWindow(Request({20, 20, 100, 50}));
  EXPECT_EQ(SendMessageW(WindowHandleOf(*plain), WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(WindowTest, CarriesTheTitleAndClassNameInUtf16) {
  WindowSpec request = Request({20, 20, 100, 50});
  // Nine UTF-8 bytes become three UTF-16 units here, so a title converted byte by byte would not
  // survive the way back through Utf8FromWide.
  request.title = "Veltrum \xE9\xAD\x94\xE6\x96\xB9\xE9\x99\xA3";  // with three kanji
  request.className = "Veltrum";
  auto window = platform->CreateWindow(request);
  HWND handle = WindowHandleOf(*window);
  wchar_t text[64] = {};
  GetWindowTextW(handle, text, 64);
  EXPECT_EQ(Utf8FromWide(text), request.title);
  GetClassNameW(handle, text, 64);
  EXPECT_EQ(Utf8FromWide(text), "Veltrum");
}

TEST_F(WindowTest, IsVisibleOnlyWhileShownAndNotMinimized) {
  auto window = platform->CreateWindow(Request({20, 20, 100, 50}));
  EXPECT_FALSE(window->Visible());
  window->Show();
  EXPECT_TRUE(window->Visible());
  // A minimized window keeps its WS_VISIBLE style, so Visible has to look at the minimized state
  // as well. No messages are handled in between: the answer must be right as soon as ShowWindow
  // returns.
  ShowWindow(WindowHandleOf(*window), SW_MINIMIZE);
  EXPECT_FALSE(window->Visible());
  ShowWindow(WindowHandleOf(*window), SW_RESTORE);
  EXPECT_TRUE(window->Visible());
}

// Both requests carry the same class name, which Windows registers just once per module, so the
// second creation must cope with finding it there. Destroying the first window must leave the
// second working.
TEST_F(WindowTest, TwoWindowsOfOneClassLiveSideBySide) {
  auto first = platform->CreateWindow(Request({20, 20, 120, 50}));
  auto second = platform->CreateWindow(Request({160, 20, 120, 50}));
  EXPECT_NE(WindowHandleOf(*first), WindowHandleOf(*second));
  first.reset();
  RECT client{};
  GetClientRect(WindowHandleOf(*second), &client);
  EXPECT_EQ(client.right, 120);
}

TEST_F(WindowTest, TheBackBufferFollowsTheClientAreaTheSystemGives) {
  auto window = ShownWindow({60, 60, 120, 90});
  HWND handle = WindowHandleOf(*window);
  // Larger from outside, as a forced maximize or a screen of another DPI makes it.
  RECT outer{};
  GetWindowRect(handle, &outer);
  // The frame keeps its thickness, so what is added outside arrives inside: 120 + 100 gives 220
  // and 90 + 60 gives 150.
  SetWindowPos(handle, nullptr, 0, 0, outer.right - outer.left + 100, outer.bottom - outer.top + 60,
               SWP_NOMOVE | SWP_NOZORDER);
  Drain();
  RECT client{};
  GetClientRect(handle, &client);
  ASSERT_EQ(client.right, 220);
  ASSERT_EQ(client.bottom, 150);
  Canvas& canvas = window->BeginPaint({0, 0, 220, 150});
  canvas.FillRect({0, 0, 220, 150}, colors::SkyBlue);
  window->EndPaint();
  // Both points lie outside the first 120 x 90 area: 219, 149 is the last pixel of the new one,
  // and 150, 20 is beyond the old right edge only.
  EXPECT_EQ(PixelAt(*window, 219, 149), colors::SkyBlue);
  EXPECT_EQ(PixelAt(*window, 150, 20), colors::SkyBlue);

  // Windows keeps a captioned window at least about 110 pixels wide.
  window->ResizeClient(160, 70);
  Drain();
  GetClientRect(handle, &client);
  EXPECT_EQ(client.right, 160);
  EXPECT_EQ(client.bottom, 70);
  // From here client holds the outer rectangle, to be compared with the corner taken before the
  // first resize.
  GetWindowRect(handle, &client);
  EXPECT_EQ(client.left, outer.left) << "in place";
  EXPECT_EQ(client.top, outer.top);
}

TEST_F(WindowTest, AWindowResizedWhileMinimizedComesBackAtItsNewSize) {
  auto window = ShownWindow({60, 60, 160, 90});
  HWND handle = WindowHandleOf(*window);
  ShowWindow(handle, SW_MINIMIZE);
  Drain();
  // A minimized window's current rectangle is not the one it returns to, so the new size must
  // reach the restored placement; otherwise SW_RESTORE would bring back 160 x 90.
  window->ResizeClient(240, 130);
  ShowWindow(handle, SW_RESTORE);
  Drain();
  RECT client{};
  GetClientRect(handle, &client);
  EXPECT_EQ(client.right, 240);
  EXPECT_EQ(client.bottom, 130);
  Canvas& canvas = window->BeginPaint({0, 0, 240, 130});
  canvas.FillRect({0, 0, 240, 130}, colors::SkyBlue);
  window->EndPaint();
  EXPECT_EQ(PixelAt(*window, 239, 129), colors::SkyBlue);
}

}  // namespace
}  // namespace ui::win32

namespace ui::win32 {
namespace {

class WindowMessages : public Win32Test {
 protected:
  void SetUp() override {
    window = ShownWindow({20, 20, 100, 50});
    handle = WindowHandleOf(*window);
    // Drops what showing the window caused, so that a test sees only the events of its own
    // messages.
    Drain();
  }
  // The types of the events that come for the window until the platform goes quiet.
  std::vector<Event::Type> Events() {
    // Reading consumes the events, those of other windows included, so a second call does not see
    // them again. A test that checks several types must keep the returned list.
    std::vector<Event::Type> types;
    Event event;
    while (platform->WaitEvent(event, 50))
      if (event.window == window.get()) types.push_back(event.type);
    return types;
  }
  static bool Has(const std::vector<Event::Type>& types, Event::Type type) {
    return std::find(types.begin(), types.end(), type) != types.end();
  }

  // Being a member of the derived class, the window is destroyed before the platform that made it.
  std::unique_ptr<NativeWindow> window;
  HWND handle = nullptr;
};

TEST_F(WindowMessages, LosingTheCaptureToTheSystemOrAnotherWindowIsReportedOnce) {
  auto other = ShownWindow({200, 20, 100, 50});
  const struct {
    const char* name;
    std::function<void()> takeAway;
  } cases[] = {
      {"WM_CANCELMODE", [&] { SendMessageW(handle, WM_CANCELMODE, 0, 0); }},
      {"another window's capture", [&] { SetCapture(WindowHandleOf(*other)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->CapturePointer(true);
    ASSERT_EQ(GetCapture(), handle);
    c.takeAway();
    EXPECT_NE(GetCapture(), handle);
    const std::vector<Event::Type> types = Events();
    // Counted rather than looked up, because a cancelled mode can reach the window twice: as
    // WM_CANCELMODE and as the capture change that follows from it.
    EXPECT_EQ(std::count(types.begin(), types.end(), Event::Type::CaptureLost), 1);
    // In the second case the other window still holds the capture, which must not carry over into
    // what comes next.
    ReleaseCapture();
    Drain();
  }
  // Letting go of the capture itself loses nothing.
  window->CapturePointer(true);
  // Windows sends WM_CAPTURECHANGED for a voluntary release too, so the window has to tell its own
  // release from a loss.
  window->CapturePointer(false);
  EXPECT_FALSE(Has(Events(), Event::Type::CaptureLost));
}

TEST_F(WindowMessages, AFingerHeldStillStaysTheLeftButtonInsteadOfTheSystemsRightClick) {
  const LRESULT gestures = SendMessageW(handle, WM_TABLET_QUERYSYSTEMGESTURESTATUS, 0, 0);
  // Masked, since the answer may carry further gesture flags.
  EXPECT_EQ(gestures & TABLET_DISABLE_PRESSANDHOLD, TABLET_DISABLE_PRESSANDHOLD);
}

TEST_F(WindowMessages, ChangesOfTheSystemColoursAreReported) {
  for (const UINT message : {WM_SYSCOLORCHANGE, WM_SETTINGCHANGE}) {
    SendMessageW(handle, message, 0, 0);
    EXPECT_TRUE(Has(Events(), Event::Type::SystemColorsChanged)) << message;
  }
}

TEST(FocusCues, HiddenUntilTheKeyboardIsUsedUnlessTheUserShowsThemAlways) {
  for (const bool alwaysShown : {false, true}) {
    // Set before the platform opens and the window is made, so that both start under this setting,
    // and declared first so that it outlasts them.
    testing::ScopedKeyboardCues setting(alwaysShown);
    auto platform = OpenPlatform();
    WindowSpec request;
    request.bounds = {20, 20, 100, 50};
    auto window = platform->CreateWindow(request);
    window->Show();
    EXPECT_EQ(window->FocusCuesVisible(), alwaysShown);
    window->ShowFocusCues();
    EXPECT_TRUE(window->FocusCuesVisible());
  }
}

TEST_F(WindowMessages, FocusRectanglesFollowTheSystemsUiState) {
  // The steps build on each other in one window. The flags name what is hidden, so UIS_CLEAR shows
  // and UIS_SET hides.
  const struct {
    WORD action;
    WORD flags;
    bool visible;
  } steps[] = {
      {UIS_CLEAR, UISF_HIDEFOCUS, true},
      {UIS_SET, UISF_HIDEACCEL, true},  // access keys only
      {UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL, false},
      {UIS_CLEAR, UISF_HIDEFOCUS, true},
  };
  for (const auto& step : steps) {
    const bool before = window->FocusCuesVisible();
    SendMessageW(handle, WM_UPDATEUISTATE, MAKEWPARAM(step.action, step.flags), 0);
    EXPECT_EQ(window->FocusCuesVisible(), step.visible) << step.action << " " << step.flags;
    // An event is due only when the visibility really changes: the second step goes from true to
    // true and must stay silent, the third goes from true to false and must report. The first
    // depends on the state the window started in, hence the comparison with before.
    EXPECT_EQ(Has(Events(), Event::Type::FocusCuesChanged), before != step.visible);
  }
}

}  // namespace
}  // namespace ui::win32
