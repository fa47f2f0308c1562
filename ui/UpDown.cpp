/*
 * Steps a 16-bit position between min_ and max_ by mouse, timer, Alt keys or screen reader
 * requests. These steps all end in MoveTo, which clamps and may call OnClick; the program's own
 * SetPosition clamps too but calls no handler. known_ holds the value the program last set or was
 * told of, and so decides whether a step is news. A mouse press lasts from MouseDown to MouseUp or
 * CancelMode, and the timer repeats its step meanwhile.
 */
#include "ui/UpDown.h"

#include <algorithm>

namespace ui {

// min_ must not exceed max_ even between two calls, as std::clamp needs that order: to go from
// 0..10 to 20..30, set the maximum first.
void TUpDown::SetMin(std::int16_t min) {
  min_ = min;
  SetPosition(position_);
}

void TUpDown::SetMax(std::int16_t max) {
  max_ = max;
  SetPosition(position_);
}

void TUpDown::SetPosition(std::int16_t position) {
  // Kept unclamped: with a maximum of 10, setting 12 gives position 10 but remembers 12, so the
  // next step up, though it stays at 10, calls OnClick once and lets the program learn the real
  // value.
  known_ = position;
  position_ = std::clamp(position, min_, max_);
  AccessibleChanged();
}

void TUpDown::Press(TUDBtnType button) {
  MoveTo(position_ + (button == TUDBtnType::btNext ? 1 : -1), button);
}

void TUpDown::MoveTo(int target, TUDBtnType button) {
  // Clamped as an int before narrowing, so that a step up from 32767 cannot wrap round to a
  // negative value.
  position_ = static_cast<std::int16_t>(std::clamp(target, int{min_}, int{max_}));
  AccessibleChanged();
  if (position_ == known_) return;
  // Updated before the call, so that a SetPosition within the handler has the last word.
  known_ = position_;
  if (OnClick) OnClick(this, button);
}

Rect TUpDown::ArrowRect(TUDBtnType button) const {
  // Halved as designed, so that the arrows divide alike at every density.
  const int half = std::min(Width(), Scale(DesignBounds().width / 2));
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
  // Set before Press, so that an OnClick handler that ends the press also stops this timer.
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

void TUpDown::CancelMode() {
  if (!held_) return;
  held_ = false;
  KillTimer();
  Invalidate();
}

void TUpDown::TimerFired() {
  if (!held_) return;
  SetTimer(RepeatIntervalMs);
  // The timer runs on while the pointer is off the arrow, so that stepping resumes when it comes
  // back.
  if (overHeld_) Press(heldButton_);
}

bool TUpDown::AltKeyDown(Key key) {
  switch (key) {
    case Key::Left:
      Press(TUDBtnType::btPrev);
      return true;
    case Key::Right:
      Press(TUDBtnType::btNext);
      return true;
    case Key::Home:
      MoveTo(min_, TUDBtnType::btPrev);
      return true;
    case Key::End:
      MoveTo(max_, TUDBtnType::btNext);
      return true;
    case Key::Other:
    case Key::Tab:
    case Key::Enter:
    case Key::Space:
    case Key::Escape:
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown:
    case Key::A:
    case Key::C:
      break;
  }
  return false;
}

void TUpDown::Paint(Canvas& canvas, const Rect& at) {
  PaintArrow(canvas, ArrowRect(TUDBtnType::btPrev).Offset(at.left, at.top), TUDBtnType::btPrev);
  PaintArrow(canvas, ArrowRect(TUDBtnType::btNext).Offset(at.left, at.top), TUDBtnType::btNext);
}

void TUpDown::PaintArrow(Canvas& canvas, const Rect& box, TUDBtnType button) {
  const bool pressed = held_ && overHeld_ && heldButton_ == button;
  canvas.FillRect(box, colors::ButtonBorder);
  canvas.FillRect(box.Inflate(-LineWidthAt(PixelsPerInch())),
                  pressed ? colors::ButtonPressed : colors::ButtonFace);
  // A solid triangle, four columns wide as designed, pointing left or right; laid out in
  // designed units and scaled, so that it keeps its shape and place at every density.
  constexpr int Size = 4;
  const int designWidth = DesignedLength(box.width, PixelsPerInch());
  const int designHeight = DesignedLength(box.height, PixelsPerInch());
  const int left = (designWidth - Size) / 2;
  const int middle = designHeight / 2;
  for (int i = 0; i < Size; ++i) {
    // Rows above and below the middle one: for the left arrow reach goes 0, 1, 2, 3, which makes
    // columns 1, 3, 5 and 7 designed pixels high; the right arrow runs the other way.
    const int reach = button == TUDBtnType::btPrev ? i : Size - 1 - i;
    const int top = Scale(middle - reach);
    const int column = Scale(left + i);
    // Both edges are scaled and then subtracted, so that neighbouring columns meet without a gap.
    canvas.FillRect({box.left + column, box.top + top, Scale(left + i + 1) - column,
                     Scale(middle + reach + 1) - top},
                    colors::ButtonText);
  }
}

void TUpDown::Describe(AccessibleTree& tree, int id) {
  AccessibleNode& node = tree.Node(id);
  node.role = AccessibleRole::SpinButton;
  node.hasValue = true;
  node.minimum = min_;
  node.maximum = max_;
  node.value = position_;
  node.valueText = ValueText ? ValueText(position_) : std::to_string(position_);
  node.actions = {AccessibleAction::Decrement, AccessibleAction::Increment, AccessibleAction::First,
                  AccessibleAction::Last};
  node.actionKeys = {"Alt+Left", "Alt+Right", "Alt+Home", "Alt+End"};
}

void TUpDown::DoAccessibleAction(const AccessibleRequest& request) {
  switch (request.action) {
    case AccessibleAction::Increment:
      Press(TUDBtnType::btNext);
      break;
    case AccessibleAction::Decrement:
      Press(TUDBtnType::btPrev);
      break;
    case AccessibleAction::SetValue:
      // The handler is told the direction: from 5, a request for 3 counts as btPrev.
      MoveTo(request.value, request.value < position_ ? TUDBtnType::btPrev : TUDBtnType::btNext);
      break;
    case AccessibleAction::First:
      MoveTo(min_, TUDBtnType::btPrev);
      break;
    case AccessibleAction::Last:
      MoveTo(max_, TUDBtnType::btNext);
      break;
    // The form gives the focus; a spin button has nothing to press as a whole.
    case AccessibleAction::Focus:
    case AccessibleAction::Press:
    case AccessibleAction::Copy:
      break;
  }
}

}  // namespace ui
