/*
 * Each call updates the hovered part and returns at most one action for the caller to carry out. A
 * touch on the title stays undecided until it moves too far, falls due, lifts or is cancelled.
 */
#include "ui/wayland/TitleBarGesture.h"

#include <cstdlib>

namespace ui::wayland {

TitleBarAction TitleBarGesture::Press(TitleBarPart part, bool left, bool touch, Point at,
                                      std::int64_t nowMs) {
  hovered_ = part;
  if (part == TitleBarPart::None) return TitleBarAction::None;
  if (!left) return part == TitleBarPart::Title ? TitleBarAction::WindowMenu : TitleBarAction::None;
  if (part != TitleBarPart::Title) {
    pressed_ = part;
    return TitleBarAction::None;
  }
  if (!touch) return TitleBarAction::Move;
  touchHeld_ = true;
  touchAt_ = at;
  touchSince_ = nowMs;
  return TitleBarAction::None;
}

TitleBarAction TitleBarGesture::Motion(TitleBarPart part, Point at) {
  hovered_ = part;
  if (!touchHeld_) return TitleBarAction::None;
  // Each axis is tested alone, and the threshold itself still counts as still: with 8, a shift of
  // (8, 8) keeps waiting and (9, 0) moves the window.
  if (std::abs(at.x - touchAt_.x) <= threshold_ && std::abs(at.y - touchAt_.y) <= threshold_)
    return TitleBarAction::None;
  touchHeld_ = false;
  return TitleBarAction::Move;
}

TitleBarAction TitleBarGesture::Release(TitleBarPart part) {
  hovered_ = part;
  touchHeld_ = false;
  // Forgotten before the comparison, so a release elsewhere drops the press too.
  const TitleBarPart pressed = pressed_;
  pressed_ = TitleBarPart::None;
  if (pressed != part) return TitleBarAction::None;
  if (pressed == TitleBarPart::Close) return TitleBarAction::Close;
  if (pressed == TitleBarPart::Minimize) return TitleBarAction::Minimize;
  return TitleBarAction::None;
}

void TitleBarGesture::Cancel() {
  hovered_ = pressed_ = TitleBarPart::None;
  touchHeld_ = false;
}

int TitleBarGesture::DueIn(std::int64_t nowMs) const {
  if (!touchHeld_) return -1;
  // Held since 1000, a touch has 300 left at 1200 and is due from 1500 on.
  const std::int64_t due = touchSince_ + kLongPressMs - nowMs;
  return due > 0 ? static_cast<int>(due) : 0;
}

TitleBarAction TitleBarGesture::Tick(std::int64_t nowMs) {
  if (DueIn(nowMs) != 0) return TitleBarAction::None;
  // Ending the hold makes the menu open once per touch and keeps later motion from starting a
  // move.
  touchHeld_ = false;
  return TitleBarAction::WindowMenu;
}

}  // namespace ui::wayland
