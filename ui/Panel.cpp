/*
 * Paints a raised box with its caption centred, and gives screen readers the same caption unless a
 * sibling control hides it. CaptionRect places the caption in the parent's coordinates for both
 * uses: Paint shifts it to the canvas position, and CaptionCovered compares it with the siblings'
 * bounds as they are.
 */
#include "ui/Panel.h"

#include <algorithm>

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
    const Rect caption = CaptionRect(*font).Offset(at.left - Left(), at.top - Top());
    canvas.DrawText(*font, caption.left, caption.top, caption_, colors::WindowText);
  }
}

Rect TPanel::CaptionRect(const Font& font) const {
  const int width = font.TextWidth(caption_);
  const int height = font.LineHeight();
  // A caption wider than the panel sticks out alike on both sides: 120 pixels in a panel of 100
  // start 10 pixels left of it.
  return {Left() + (Width() - width) / 2, Top() + (Height() - height) / 2, width, height};
}

bool TPanel::CaptionCovered() {
  const Font* font = ControlFont();
  if (font == nullptr || Parent() == nullptr) return false;
  const Rect caption = CaptionRect(*font);
  const auto& siblings = Parent()->Controls();
  // The controls after the panel lie over it.
  for (auto it = std::find(siblings.begin(), siblings.end(), this); it != siblings.end(); ++it) {
    // One control must cover the whole caption; two that hide half each leave it named.
    if (*it != this && (*it)->Visible() && (*it)->BoundsRect().Intersect(caption) == caption)
      return true;
  }
  return false;
}

void TPanel::Describe(AccessibleTree& tree, int id) {
  AccessibleNode& node = tree.Node(id);
  node.role = AccessibleRole::Panel;
  if (!CaptionCovered()) node.name = caption_;
}

}  // namespace ui
