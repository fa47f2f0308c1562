// Window messages to events: buttons and positions, Shift, keys (system keys with Alt among them)
// and their repeat flag, focus and close; other messages are not the library's.
#include <gtest/gtest.h>

#include "ui/win32/MessageTranslator.h"

namespace ui::win32 {
namespace {

// Bit 30 of a key message's lParam tells that the key was already down before the message.
constexpr LPARAM kRepeated = LPARAM{1} << 30;
constexpr LPARAM kAltDown = LPARAM{1} << 29;  // the context code of a system key

// Packs signed coordinates into the two 16-bit halves: At(-5, -300) holds 0xFFFB and 0xFED4. A
// translator that read them as unsigned would report 65531 and 65236.
LPARAM At(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}

// The held keys are passed empty for every row, so the expected Shift can come only from MK_SHIFT
// in wParam. The move row expects MouseButton::Other although MK_LBUTTON is set: a move names no
// button, even during a drag.
TEST(MessageTranslator, TurnsMouseMessagesIntoEventsAtSignedClientPositions) {
  const struct {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    Event::Type type;
    MouseButton button;
    Point at;
    bool shift;
  } cases[] = {
      {WM_LBUTTONDOWN,
       MK_LBUTTON,
       At(44, 17),
       Event::Type::MouseDown,
       MouseButton::Left,
       {44, 17},
       false},
      {WM_LBUTTONUP, MK_SHIFT, At(44, 17), Event::Type::MouseUp, MouseButton::Left, {44, 17}, true},
      {WM_RBUTTONDOWN,
       MK_RBUTTON,
       At(0, 0),
       Event::Type::MouseDown,
       MouseButton::Right,
       {0, 0},
       false},
      {WM_MBUTTONUP, 0, At(157, 192), Event::Type::MouseUp, MouseButton::Middle, {157, 192}, false},
      {WM_XBUTTONDOWN,
       MAKEWPARAM(0, XBUTTON1),
       At(1, 2),
       Event::Type::MouseDown,
       MouseButton::Other,
       {1, 2},
       false},
      // A captured pointer left of and above the window.
      {WM_MOUSEMOVE,
       MK_LBUTTON | MK_SHIFT,
       At(-5, -300),
       Event::Type::MouseMove,
       MouseButton::Other,
       {-5, -300},
       true},
  };
  for (const auto& c : cases) {
    Event event;
    // ASSERT rather than EXPECT, since the fields of an event mean nothing when the message was
    // not translated.
    ASSERT_TRUE(TranslateWindowMessage(c.message, c.wParam, c.lParam, {}, event)) << c.message;
    EXPECT_EQ(event.type, c.type) << c.message;
    EXPECT_EQ(event.button, c.button) << c.message;
    EXPECT_EQ(event.at.x, c.at.x) << c.message;
    EXPECT_EQ(event.at.y, c.at.y) << c.message;
    EXPECT_EQ(event.shift, c.shift) << c.message;
  }
}

// Each flag has its own source: Shift and Ctrl come from the held keys passed in, Alt from bit 29
// of lParam and the repeat flag from bit 30. Windows sets bits 30 and 31 on every key release, so
// the WM_KEYUP and WM_SYSKEYUP rows that carry them expect repeat to be false. Keys without a
// value of their own, such as 'B' or VK_NUMPAD4, still make an event, with Key::Other.
TEST(MessageTranslator, TurnsKeysIntoTheLibrarysKeysWithShiftCtrlAltAndRepeat) {
  const struct {
    UINT message;
    WPARAM virtualKey;
    LPARAM lParam;
    HeldKeys held;
    Event::Type type;
    Key key;
    bool repeat;
    // The default lets rows without Alt leave the last value out.
    bool alt = false;
  } cases[] = {
      {WM_KEYDOWN, VK_TAB, 0, {true, false}, Event::Type::KeyDown, Key::Tab, false},
      {WM_KEYDOWN, VK_RETURN, 0, {}, Event::Type::KeyDown, Key::Enter, false},
      {WM_KEYDOWN, VK_SPACE, kRepeated, {}, Event::Type::KeyDown, Key::Space, true},
      {WM_KEYUP,
       VK_SPACE,
       kRepeated | (LPARAM{1} << 31),
       {},
       Event::Type::KeyUp,
       Key::Space,
       false},
      {WM_KEYDOWN, VK_ESCAPE, 0, {}, Event::Type::KeyDown, Key::Escape, false},
      {WM_KEYDOWN, VK_LEFT, kRepeated, {true, false}, Event::Type::KeyDown, Key::Left, true},
      {WM_KEYDOWN, VK_RIGHT, 0, {}, Event::Type::KeyDown, Key::Right, false},
      {WM_KEYDOWN, VK_UP, 0, {}, Event::Type::KeyDown, Key::Up, false},
      {WM_KEYUP, VK_DOWN, 0, {}, Event::Type::KeyUp, Key::Down, false},
      {WM_KEYDOWN, VK_HOME, 0, {}, Event::Type::KeyDown, Key::Home, false},
      {WM_KEYDOWN, VK_END, 0, {}, Event::Type::KeyDown, Key::End, false},
      {WM_KEYDOWN, VK_PRIOR, 0, {}, Event::Type::KeyDown, Key::PageUp, false},
      {WM_KEYDOWN, VK_NEXT, 0, {}, Event::Type::KeyDown, Key::PageDown, false},
      // The shortcut letters, with Ctrl; AltGr comes as Ctrl with Alt.
      {WM_KEYDOWN, 'A', 0, {false, true}, Event::Type::KeyDown, Key::A, false},
      {WM_KEYDOWN, 'C', 0, {true, true}, Event::Type::KeyDown, Key::C, false},
      {WM_KEYDOWN, 'C', kAltDown, {false, true}, Event::Type::KeyDown, Key::C, false, true},
      {WM_KEYDOWN, 'B', 0, {false, true}, Event::Type::KeyDown, Key::Other, false},
      {WM_KEYDOWN, VK_NUMPAD4, 0, {}, Event::Type::KeyDown, Key::Other, false},
      // With Alt held, keys come as system keys; held down, they repeat.
      {WM_SYSKEYDOWN, VK_LEFT, kAltDown, {}, Event::Type::KeyDown, Key::Left, false, true},
      {WM_SYSKEYDOWN,
       VK_RIGHT,
       kAltDown | kRepeated,
       {},
       Event::Type::KeyDown,
       Key::Right,
       true,
       true},
      {WM_SYSKEYUP,
       VK_RIGHT,
       kAltDown | kRepeated | (LPARAM{1} << 31),
       {},
       Event::Type::KeyUp,
       Key::Right,
       false,
       true},
      // F10 is a system key without Alt.
      {WM_SYSKEYDOWN, VK_F10, 0, {}, Event::Type::KeyDown, Key::Other, false, false},
  };
  for (const auto& c : cases) {
    Event event;
    ASSERT_TRUE(TranslateWindowMessage(c.message, c.virtualKey, c.lParam, c.held, event))
        << c.virtualKey;
    EXPECT_EQ(event.type, c.type) << c.virtualKey;
    EXPECT_EQ(event.key, c.key) << c.virtualKey;
    // Shift and Ctrl are compared with the row's input, as they must pass through unchanged.
    EXPECT_EQ(event.shift, c.held.shift) << c.virtualKey;
    EXPECT_EQ(event.ctrl, c.held.ctrl) << c.virtualKey;
    EXPECT_EQ(event.repeat, c.repeat) << c.virtualKey;
    // The F10 row keeps Alt from being derived from the message: it is a WM_SYSKEYDOWN, but bit 29
    // is clear and alt must be false.
    EXPECT_EQ(event.alt, c.alt) << c.virtualKey;
  }
}

// The return value separates the messages that become events from those left to others. In the
// rows with seen false the type is only a filler and is not compared.
TEST(MessageTranslator, ReportsFocusChangesAndCloseRequestsAndNothingElse) {
  const struct {
    UINT message;
    bool seen;
    Event::Type type;
  } cases[] = {
      {WM_SETFOCUS, true, Event::Type::Activated},
      {WM_KILLFOCUS, true, Event::Type::Deactivated},
      {WM_CLOSE, true, Event::Type::Close},
      {WM_MOUSEWHEEL, false, {}},
      {WM_SYSCHAR, false, {}},  // Alt with a letter: the system's, for its menu
      {WM_CHAR, false, {}},
      {WM_ACTIVATE, false, {}},
      {WM_SIZE, false, {}},
  };
  for (const auto& c : cases) {
    Event event;
    // EXPECT lets the remaining rows run after a mismatch, unlike the ASSERT in the tests above,
    // because here false is a valid answer.
    EXPECT_EQ(TranslateWindowMessage(c.message, 0, 0, {}, event), c.seen) << c.message;
    if (c.seen) {
      // Reached by the expected result, not the actual one, so a message wrongly refused fails on
      // its type as well unless the untouched event happens to match.
      EXPECT_EQ(event.type, c.type) << c.message;
    }
  }
}

}  // namespace
}  // namespace ui::win32
