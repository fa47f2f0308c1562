/*
 * Turns mouse and keyboard input into clicks. mouseHeld_ and spaceHeld_ record which press is
 * under way, while down_ is only the look. A left press or Space arms the button and its release
 * clicks; Enter clicks at once. Losing the focus drops a Space press, and CancelMode drops both
 * kinds, without a click.
 */
#include "ui/Button.h"

namespace ui {

TButton::TButton() {
  SetTabStop(true);
}

void TButton::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Invalidate();
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

void TButton::SetDown(bool down) {
  if (down == down_) return;
  down_ = down;
  Invalidate();
}

void TButton::MouseDown(MouseButton button, Point, bool) {
  if (button != MouseButton::Left) return;
  mouseHeld_ = true;
  SetDown(true);
}

void TButton::MouseMove(Point at) {
  // Dragging off the button raises it but leaves mouseHeld_ set, so dragging back presses it
  // again.
  if (mouseHeld_) SetDown(Rect{0, 0, Width(), Height()}.Contains(at));
}

void TButton::MouseUp(MouseButton button, Point at) {
  if (button != MouseButton::Left || !mouseHeld_) return;
  // The press is ended before Click, so a handler that processes messages finds the button already
  // released.
  mouseHeld_ = false;
  SetDown(false);
  if (Rect{0, 0, Width(), Height()}.Contains(at)) Click();
}

void TButton::KeyDown(Key key, bool) {
  if (key == Key::Space) {
    spaceHeld_ = true;
    SetDown(true);
  } else if (key == Key::Enter) {
    Click();
  }
}

void TButton::KeyUp(Key key) {
  // Space held down before the focus arrived has set no spaceHeld_ here, so its release doesn't
  // click.
  if (key != Key::Space || !spaceHeld_) return;
  spaceHeld_ = false;
  SetDown(false);
  Click();
}

void TButton::FocusChanged() {
  if (!Focused()) {
    spaceHeld_ = false;
    SetDown(mouseHeld_);
  }
  Invalidate();
}

void TButton::CancelMode() {
  mouseHeld_ = false;
  spaceHeld_ = false;
  SetDown(false);
}

void TButton::Paint(Canvas& canvas, const Rect& at) {
  const bool focused = Focused();
  canvas.FillRect(at, focused || down_ ? colors::Highlight : colors::ButtonBorder);
  canvas.FillRect(at.Inflate(-LineWidthAt(PixelsPerInch())),
                  down_ ? colors::ButtonPressed : colors::ButtonFace);
  if (const Font* font = ControlFont()) {
    // Text 40 wide in a button 100 wide at left 10 starts at 10 + 30 = 40.
    const int x = at.left + (at.width - font->TextWidth(caption_)) / 2;
    const int y = at.top + (at.height - font->LineHeight()) / 2;
    canvas.DrawText(*font, x, y, caption_, colors::ButtonText);
  }
  if (ShowsFocus() && FocusCuesVisible()) canvas.DrawFocusRect(at.Inflate(-Scale(2)));
}

void TButton::Describe(AccessibleTree& tree, int id) {
  AccessibleNode& node = tree.Node(id);
  node.role = AccessibleRole::PushButton;
  node.name = caption_;
  node.actions = {AccessibleAction::Press};
}

void TButton::DoAccessibleAction(const AccessibleRequest& request) {
  if (request.action == AccessibleAction::Press) Click();
}

}  // namespace ui
