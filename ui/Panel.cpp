#include "ui/Panel.h"

#include "ui/Form.h"

namespace ui {

void TPanel::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Invalidate();
}

void TPanel::Paint(Canvas& canvas, const Rect& at) {
  canvas.FillRect(at, PaintColor());
  // Raised bevel: light along the top and left edges, shadow along the bottom and right.
  canvas.FillRect({at.left, at.top, at.width, 1}, colors::ButtonHighlight);
  canvas.FillRect({at.left, at.top, 1, at.height}, colors::ButtonHighlight);
  canvas.FillRect({at.left, at.Bottom() - 1, at.width, 1}, colors::ButtonShadow);
  canvas.FillRect({at.Right() - 1, at.top, 1, at.height}, colors::ButtonShadow);
  if (const Font* font = ControlFont()) {
    const int x = at.left + (at.width - font->TextWidth(caption_)) / 2;
    const int y = at.top + (at.height - font->LineHeight()) / 2;
    canvas.DrawText(*font, x, y, caption_, colors::WindowText);
  }
}

}  // namespace ui
