// The user's seat: the keyboard through xkbcommon with the compositor's keymap and its key
// repeat, the pointer with its cursor from the user's cursor theme, and the touchscreen, whose
// first finger works as the pointer's left button. Each comes and goes with the seat's
// capabilities. Input becomes events on the connection's queue; the pointer or the finger on a
// window's own title bar goes to the bar.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/Platform.h"
#include "ui/wayland/KeyRepeat.h"

namespace ui::wayland {

class TitleBar;
class WaylandConnection;
class WaylandWindow;

class Seat {
 public:
  Seat(WaylandConnection& connection, wl_seat* seat, std::uint32_t name);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;

  std::uint32_t Name() const { return name_; }
  // The capabilities changed: takes or gives up the keyboard, the pointer and the touchscreen.
  void Capabilities(std::uint32_t capabilities);

  // Milliseconds until the held key repeats (0: due now), or -1 when no key repeats.
  int RepeatDueIn(std::int64_t nowMs) const;
  // Queues the held key's repeat, when it is due.
  void Repeat(std::int64_t nowMs);
  // The cursor the window asks for, shown while the pointer is over it.
  void SetCursor(WaylandWindow* window, PointerShape shape);
  // The window is drawn at a new scale: the cursor over it follows.
  void ScaleChanged(WaylandWindow* window);
  // The desktop's cursor theme or size may have changed.
  void AppearanceChanged();
  // Puts text on the seat's clipboard for the latest input.
  void Copy(const std::string& text);
  // The window or title bar is going away: no input names it any more.
  void Forget(WaylandWindow* window);
  void Forget(TitleBar* bar);

  // The listeners' handlers, in the order the protocol defines them.
  void Keymap(std::uint32_t format, int fd, std::uint32_t size);
  void KeyboardEnter(wl_surface* surface);
  void KeyboardLeave();
  void Key(std::uint32_t serial, std::uint32_t time, std::uint32_t key, std::uint32_t state);
  void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                 std::uint32_t group);
  void RepeatInfo(std::int32_t rate, std::int32_t delay);
  void PointerEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  void PointerLeave();
  void Motion(wl_fixed_t x, wl_fixed_t y);
  void Button(std::uint32_t serial, std::uint32_t button, std::uint32_t state);
  void TouchDown(std::uint32_t serial, wl_surface* surface, std::int32_t id, wl_fixed_t x,
                 wl_fixed_t y);
  void TouchUp(std::uint32_t serial, std::int32_t id);
  void TouchMotion(std::int32_t id, wl_fixed_t x, wl_fixed_t y);
  void TouchCancel();

 private:
  void Push(Event event);
  void QueueKey(xkb_keycode_t keycode, bool press, bool repeat);
  void ShowCursor();
  Point PointerAt() const;
  bool ShiftHeld() const;
  void PushTouch(Event::Type type);
  void ReleaseKeyboard();
  void ReleasePointer();
  void TakeTouch();
  void ReleaseTouch();

  WaylandConnection& connection_;
  wl_seat* seat_;
  std::uint32_t name_;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_touch* touch_ = nullptr;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  WaylandWindow* keyboardFocus_ = nullptr;
  WaylandWindow* pointerFocus_ = nullptr;
  TitleBar* barFocus_ = nullptr;   // the pointer is over a window's own title bar
  KeyRepeat repeat_;               // of the key held, at the compositor's rate
  std::uint32_t keyTime_ = 0;      // the compositor's time of the last key, for screen readers
  std::uint32_t inputSerial_ = 0;  // the latest key, button or finger, which a copy is made for
  std::unique_ptr<class Clipboard> clipboard_;
  // The pointer and its cursor.
  std::uint32_t enterSerial_ = 0;
  int buttonsHeld_ = 0;  // buttons down in the window: the compositor's implicit grab
  wl_fixed_t surfaceX_ = 0, surfaceY_ = 0;  // the pointer on the surface, in logical units
  PointerShape shape_ = PointerShape::Arrow;
  int cursorScale_ = 0;
  std::string cursorTheme_;  // the theme and size theme_ was loaded with
  int cursorSize_ = 0;
  wl_cursor_theme* theme_ = nullptr;
  wl_surface* cursorSurface_ = nullptr;
  // The finger followed, the first one down while none was, the window it touched and where it
  // is on that window's surface, in logical units.
  std::optional<std::int32_t> finger_;
  WaylandWindow* touchFocus_ = nullptr;
  TitleBar* touchBar_ = nullptr;  // the finger is on a window's own title bar
  wl_fixed_t touchX_ = 0, touchY_ = 0;
};

}  // namespace ui::wayland
