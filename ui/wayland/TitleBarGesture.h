// What presses, moves and releases on the title bar ask of the compositor, apart from any
// protocol: a left press on the title moves the window, a right press opens the window menu, and
// a button acts when released over itself. A touch moves the window only once the finger has
// moved, so that one held still opens the window menu instead, as GTK's header bar does.
#pragma once

#include <cstdint>

#include "ui/Geometry.h"
#include "ui/wayland/TitleBarLayout.h"

namespace ui::wayland {

enum class TitleBarAction { None, Move, WindowMenu, Minimize, Close };

class TitleBarGesture {
 public:
  static constexpr int kLongPressMs = 500;  // GTK's long press
  static constexpr int kDragThreshold = 8;  // in units, as GTK's drag threshold

  // Pixels the finger may move before a held touch becomes a move.
  explicit TitleBarGesture(int dragThresholdPixels = kDragThreshold)
      : threshold_(dragThresholdPixels) {}
  void SetDragThreshold(int pixels) { threshold_ = pixels; }

  TitleBarAction Press(TitleBarPart part, bool left, bool touch, Point at, std::int64_t nowMs);
  TitleBarAction Motion(TitleBarPart part, Point at);
  TitleBarAction Release(TitleBarPart part);
  // The pointer left the bar or the compositor took the input: nothing is pressed any more.
  void Cancel();
  // Milliseconds until a held touch becomes a long press (0: due), or -1 while none is held.
  int DueIn(std::int64_t nowMs) const;
  TitleBarAction Tick(std::int64_t nowMs);

  TitleBarPart Hovered() const { return hovered_; }
  // The button held down and still under the pointer, drawn pressed.
  TitleBarPart Pressed() const { return pressed_ == hovered_ ? pressed_ : TitleBarPart::None; }

 private:
  int threshold_;
  TitleBarPart hovered_ = TitleBarPart::None;
  TitleBarPart pressed_ = TitleBarPart::None;  // a button held down
  bool touchHeld_ = false;                     // a touch on the title, not yet a move
  Point touchAt_;
  std::int64_t touchSince_ = 0;
};

}  // namespace ui::wayland
