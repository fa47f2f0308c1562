/*
 * Runs the error box as a small state machine: the backend passes in events one by one, and a
 * false result tells it that the box is finished. A press on OK starts tracking, moves while
 * tracking switch the pushed-in look, and the release decides whether the box ends. Each change of
 * look repaints at once through the same routine that answers exposures.
 */
#include "ui/errorbox/ErrorBoxDialog.h"

#include <utility>

#include "ui/errorbox/StopIcon.h"

namespace ui::errorbox {

ErrorBoxDialog::ErrorBoxDialog(NativeWindow& window, const Font& font, ErrorBoxLayout layout,
                               int pixelsPerInch)
    : window_(window), font_(font), layout_(std::move(layout)), pixelsPerInch_(pixelsPerInch) {}

bool ErrorBoxDialog::Handle(const Event& event) {
  switch (event.type) {
    case Event::Type::AreaExposed:
      Paint(event.area);
      return true;
    case Event::Type::KeyDown:
      // Auto-repeat does not dismiss the box, so a key already held down when it opens leaves it
      // up.
      return event.repeat ||
             (event.key != Key::Enter && event.key != Key::Space && event.key != Key::Escape);
    case Event::Type::MouseDown:
      if (event.button == MouseButton::Left && layout_.button.Contains(event.at)) {
        tracking_ = true;
        // With the pointer captured, a release outside the window still arrives here and ends the
        // tracking.
        window_.CapturePointer(true);
        SetPressed(true);
      }
      return true;
    case Event::Type::MouseMove:
      if (tracking_) SetPressed(layout_.button.Contains(event.at));
      return true;
    case Event::Type::MouseUp:
      // A release without a press on OK before it is ignored. Tracking ends before the result is
      // worked out, so dragging off the button and letting go cancels the click and keeps the box
      // open.
      if (!tracking_ || event.button != MouseButton::Left) return true;
      tracking_ = false;
      window_.CapturePointer(false);
      SetPressed(false);
      return !layout_.button.Contains(event.at);
    case Event::Type::Close:
    case Event::Type::Destroyed:
      return false;
    default:
      return true;
  }
}

void ErrorBoxDialog::SetPressed(bool pressed) {
  // Pointer moves arrive often; only a real change repaints.
  if (pressed == pressed_) return;
  pressed_ = pressed;
  Paint(layout_.button);
}

// Everything is drawn in full, back to front, whatever the area, which is only handed to
// BeginPaint.
void ErrorBoxDialog::Paint(const Rect& area) {
  Canvas& canvas = window_.BeginPaint(area);
  canvas.FillRect(layout_.client, colors::ButtonFace);
  PaintStopIcon(canvas, layout_.icon, pixelsPerInch_);
  for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
    canvas.DrawText(font_, layout_.textAt.x,
                    layout_.textAt.y + static_cast<int>(i) * layout_.lineHeight, layout_.lines[i],
                    colors::WindowText);
  }

  const Rect& button = layout_.button;
  const int line = LineWidthAt(pixelsPerInch_);
  // The smaller fill on top leaves a border one line width thick.
  canvas.FillRect(button, colors::Highlight);
  canvas.FillRect(button.Inflate(-line), pressed_ ? colors::ButtonPressed : colors::ButtonFace);
  const std::string caption = "OK";
  const int shift = pressed_ ? line : 0;
  canvas.DrawText(font_, button.left + (button.width - font_.TextWidth(caption)) / 2 + shift,
                  button.top + (button.height - font_.LineHeight()) / 2 + shift, caption,
                  colors::WindowText);
  canvas.DrawFocusRect(button.Inflate(-ScaleToDensity(3, pixelsPerInch_)));
  window_.EndPaint();
}

// True means the event is to be held back until the box is gone, false that it may be dropped.
bool KeptForLater(const Event& event) {
  switch (event.type) {
    case Event::Type::AreaExposed:
    case Event::Type::Activated:
    case Event::Type::Deactivated:
    case Event::Type::DensityChanged:
    case Event::Type::Destroyed:
    case Event::Type::ShowingChanged:
      return true;
    default:
      return false;
  }
}

}  // namespace ui::errorbox
