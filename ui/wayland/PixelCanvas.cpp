#include "ui/wayland/PixelCanvas.h"

#include "ui/wayland/FreeTypeFont.h"

namespace ui::wayland {

void PixelCanvas::Begin(const Rect& area) {
  const int height = width_ > 0 ? static_cast<int>(pixels_.size()) / width_ : 0;
  area_ = area.Intersect({0, 0, width_, height});
  clip_ = area_;
}

void PixelCanvas::FillRect(const Rect& r, Color color) {
  const Rect fill = clip_.Intersect(r);
  const std::uint32_t pixel = PixelOf(color);
  for (int y = fill.top; y < fill.Bottom(); ++y) {
    std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + fill.left, row + fill.Right(), pixel);
  }
}

void PixelCanvas::DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) {
  const auto& face = dynamic_cast<const FreeTypeFont&>(font);
  const int baseline = y + face.Ascent();
  const std::uint32_t pixel = PixelOf(color);
  face.Layout(utf8, x, [&](const Glyph& glyph, int pen) {
    const Rect box{pen + glyph.left, baseline - glyph.top, glyph.width, glyph.height};
    const Rect ink = clip_.Intersect(box);
    for (int row = ink.top; row < ink.Bottom(); ++row) {
      const unsigned char* coverage =
          glyph.coverage.data() + static_cast<std::ptrdiff_t>(row - box.top) * glyph.width;
      std::uint32_t* out = pixels_.data() + static_cast<std::ptrdiff_t>(row) * width_;
      for (int column = ink.left; column < ink.Right(); ++column) {
        const int level = coverage[column - box.left];
        if (level == 255) {
          out[column] = pixel;
        } else if (level > 0) {
          out[column] = BlendPixel(out[column], pixel, level);
        }
      }
    }
  });
}

void PixelCanvas::InvertDotted(const Rect& r) {
  const Rect strip = clip_.Intersect(r);
  for (int y = strip.top; y < strip.Bottom(); ++y) {
    std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
    for (int x = strip.left + ((strip.left + y) & 1); x < strip.Right(); x += 2)
      row[x] ^= 0x00FFFFFFu;
  }
}

void PixelCanvas::DrawFocusRect(const Rect& r) {
  if (r.Empty()) return;
  // Four strips that do not overlap, so no pixel is inverted twice.
  InvertDotted({r.left, r.top, r.width, 1});
  if (r.height > 1) InvertDotted({r.left, r.Bottom() - 1, r.width, 1});
  if (r.height > 2) {
    InvertDotted({r.left, r.top + 1, 1, r.height - 2});
    if (r.width > 1) InvertDotted({r.Right() - 1, r.top + 1, 1, r.height - 2});
  }
}

}  // namespace ui::wayland
