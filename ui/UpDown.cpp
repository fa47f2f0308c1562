#include "ui/UpDown.h"

#include <algorithm>

namespace ui {

void TUpDown::SetMin(std::int16_t min) {
  min_ = min;
  SetPosition(position_);
}

void TUpDown::SetMax(std::int16_t max) {
  max_ = max;
  SetPosition(position_);
}

void TUpDown::SetPosition(std::int16_t position) {
  known_ = position;
  position_ = std::clamp(position, min_, max_);
}

void TUpDown::Press(TUDBtnType button) {
  const int step = button == TUDBtnType::btNext ? 1 : -1;
  position_ = static_cast<std::int16_t>(std::clamp(position_ + step, int{min_}, int{max_}));
  if (position_ == known_) return;
  known_ = position_;
  if (OnClick) OnClick(this, button);
}

Rect TUpDown::ArrowRect(TUDBtnType button) const {
  const int half = Width() / 2;
  return button == TUDBtnType::btPrev ? Rect{0, 0, half, Height()}
                                      : Rect{half, 0, Width() - half, Height()};
}

void TUpDown::MouseDown(MouseButton button, Point at, bool) {
  if (button != MouseButton::Left) return;
  held_ = true;
  heldButton_ =
      ArrowRect(TUDBtnType::btPrev).Contains(at) ? TUDBtnType::btPrev : TUDBtnType::btNext;
  overHeld_ = true;
  Invalidate();
  SetTimer(FirstRepeatDelayMs);
  Press(heldButton_);
}

void TUpDown::MouseMove(Point at) {
  if (!held_) return;
  const bool over = ArrowRect(heldButton_).Contains(at);
  if (over == overHeld_) return;
  overHeld_ = over;
  Invalidate();
}

void TUpDown::MouseUp(MouseButton button, Point) {
  if (button != MouseButton::Left || !held_) return;
  held_ = false;
  KillTimer();
  Invalidate();
}

void TUpDown::TimerFired() {
  if (!held_) return;
  SetTimer(RepeatIntervalMs);
  if (overHeld_) Press(heldButton_);
}

void TUpDown::Paint(Canvas& canvas, const Rect& at) {
  PaintArrow(canvas, ArrowRect(TUDBtnType::btPrev).Offset(at.left, at.top), TUDBtnType::btPrev);
  PaintArrow(canvas, ArrowRect(TUDBtnType::btNext).Offset(at.left, at.top), TUDBtnType::btNext);
}

void TUpDown::PaintArrow(Canvas& canvas, const Rect& box, TUDBtnType button) {
  const bool pressed = held_ && overHeld_ && heldButton_ == button;
  canvas.FillRect(box, colors::ButtonBorder);
  canvas.FillRect(box.Inflate(-1), pressed ? colors::ButtonPressed : colors::ButtonFace);
  // A solid triangle, four columns wide, pointing left or right.
  constexpr int Size = 4;
  const int left = box.left + (box.width - Size) / 2;
  const int middle = box.top + box.height / 2;
  for (int i = 0; i < Size; ++i) {
    const int reach = button == TUDBtnType::btPrev ? i : Size - 1 - i;
    canvas.FillRect({left + i, middle - reach, 1, 2 * reach + 1}, colors::WindowText);
  }
}

}  // namespace ui
