#include "ui/Label.h"

#include "ui/Form.h"

namespace ui {

TLabel::TLabel() {
  SetParentColor(true);
}

void TLabel::SetCaption(std::string_view caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Invalidate();
  AdjustSize();
}

void TLabel::ChangeScale(int pixelsPerInch) {
  TControl::ChangeScale(pixelsPerInch);
  AdjustSize();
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

}  // namespace ui
