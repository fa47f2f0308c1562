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
  const int bevel = LineWidthAt(PixelsPerInch());
  canvas.FillRect({at.left, at.top, at.width, bevel}, colors::ButtonHighlight);
  canvas.FillRect({at.left, at.top, bevel, at.height}, colors::ButtonHighlight);
  canvas.FillRect({at.left, at.Bottom() - bevel, at.width, bevel}, colors::ButtonShadow);
  canvas.FillRect({at.Right() - bevel, at.top, bevel, at.height}, colors::ButtonShadow);
  if (const Font* font = ControlFont()) {
    const int x = at.left + (at.width - font->TextWidth(caption_)) / 2;
    const int y = at.top + (at.height - font->LineHeight()) / 2;
    canvas.DrawText(*font, x, y, caption_, colors::WindowText);
  }
}

void TPanel::Describe(AccessibleTree& tree, int id) {
  AccessibleNode& node = tree.nodes[static_cast<std::size_t>(id)];
  node.role = AccessibleRole::Panel;
  node.name = caption_;
}

}  // namespace ui
