/*
 * Keeps a text label as large as its caption: a new caption, a new parent or a new density ends in
 * AdjustSize, which measures the text and, without a font, leaves the bounds alone.
 */
#include "ui/Label.h"

namespace ui {

TLabel::TLabel() {
  SetParentColor(true);
}

void TLabel::SetCaption(std::string_view caption) {
  if (caption == caption_) return;
  caption_ = caption;
  // Comes before AdjustSize, while the bounds still cover the old text, which may be wider than
  // the new one.
  Invalidate();
  AdjustSize();
}

void TLabel::ChangeScale(int pixelsPerInch) {
  TControl::ChangeScale(pixelsPerInch);
  AdjustSize();
}

void TLabel::SetLive(AccessibleLive live) {
  live_ = live;
  AccessibleChanged();
}

void TLabel::SetFocusControl(TControl* control) {
  focusControl_ = control;
  AccessibleChanged();
}

void TLabel::AdjustSize() {
  const Font* font = ControlFont();
  if (font == nullptr) return;
  SetBounds(Left(), Top(), font->TextWidth(caption_), font->LineHeight());
}

void TLabel::Paint(Canvas& canvas, const Rect& at) {
  canvas.FillRect(at, PaintColor());
  if (const Font* font = ControlFont())
    canvas.DrawText(*font, at.left, at.top, caption_, colors::WindowText);
}

void TLabel::Describe(AccessibleTree& tree, int id) {
  AccessibleNode& node = tree.Node(id);
  node.role = AccessibleRole::Label;
  node.name = caption_;
  node.text = caption_;
  node.live = live_;
}

}  // namespace ui
