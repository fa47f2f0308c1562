// A pair of arrows that steps a position within a range, without wrapping. Holding an arrow
// repeats the step, after a first delay, at a steady rate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/Control.h"

namespace ui {

enum class TUDBtnType { btNext, btPrev };

class TUpDown : public TControl {
 public:
  static constexpr int FirstRepeatDelayMs = 400;
  static constexpr int RepeatIntervalMs = 100;

  void SetMin(std::int16_t min);
  void SetMax(std::int16_t max);

  // Holds the position within the range: a request beyond it rests at the nearest end. The
  // requested value becomes the known position.
  void SetPosition(std::int16_t position);
  std::int16_t Position() const { return position_; }
  // The window's own copy of the position: the last value set, or reported by a press.
  std::int16_t KnownPosition() const { return known_; }

  // How screen readers speak a position; its decimal value when not set.
  std::function<std::string(std::int16_t position)> ValueText;

  // Runs after a press whenever the position it reports differs from the known position.
  std::function<void(TObject* sender, TUDBtnType button)> OnClick;

  // A press on one arrow: steps, then runs OnClick if the reported position is new.
  void Press(TUDBtnType button);
  // The arrow's rectangle in the control's own coordinates: btPrev on the left.
  Rect ArrowRect(TUDBtnType button) const;

  void Paint(Canvas& canvas, const Rect& at) override;
  void MouseDown(MouseButton button, Point at, bool shift) override;
  void MouseMove(Point at) override;
  void MouseUp(MouseButton button, Point at) override;
  void TimerFired() override;
  void CancelMode() override;
  // Alt+Left and Alt+Right press the left and right arrow, wherever the focus is in the form;
  // Alt+Home and Alt+End move to the first and the last position, as held presses on the left or
  // right arrow would (the known-position rule decides whether OnClick runs).
  bool AltKeyDown(Key key) override;
  // A spin button whose value is the position.
  void Describe(AccessibleTree& tree, int id) override;
  // Increment and Decrement are presses on the arrows; SetValue, First and Last move to the
  // value, the first or the last position, clamped to the range, as presses on one arrow would,
  // and run OnClick once by the same rule as a press.
  void DoAccessibleAction(const AccessibleRequest& request) override;

 private:
  void PaintArrow(Canvas& canvas, const Rect& box, TUDBtnType button);
  // Moves the position to target (within the range) as a press on button does.
  void MoveTo(int target, TUDBtnType button);
  std::int16_t min_ = 0;
  std::int16_t max_ = 100;
  std::int16_t position_ = 0;
  std::int16_t known_ = 0;
  bool held_ = false;  // an arrow is held down with the mouse
  TUDBtnType heldButton_ = TUDBtnType::btNext;
  bool overHeld_ = false;  // the pointer is over the held arrow: repeats step
};

}  // namespace ui
