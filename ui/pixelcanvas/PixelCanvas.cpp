/*
 * Paints rectangles, glyphs and dotted focus frames straight into a pixel vector that the canvas
 * refers to, with its width, but does not own. Begin works out the height from the two and sets
 * the paint area, so it comes before any drawing and again after a resize. Drawing calls cut their
 * rectangle to clip_ before they touch a row. Text goes from DrawText through the font's Layout to
 * Blit, glyph by glyph.
 */
#include "ui/pixelcanvas/PixelCanvas.h"

#include <algorithm>

#include "ui/pixelcanvas/GlyphFont.h"

namespace ui::pixelcanvas {
void ResizeImage(std::vector<std::uint32_t>& pixels, int width, int height, int newWidth,
                 int newHeight) {
  std::vector<std::uint32_t> image(static_cast<std::size_t>(newWidth) * newHeight, 0xFFFFFFFFu);
  for (int y = 0; y < std::min(newHeight, height); ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, std::min(newWidth, width),
                image.begin() + static_cast<std::ptrdiff_t>(y) * newWidth);
  }
  // Swapped in place, so a canvas that refers to this vector sees the new image.
  pixels.swap(image);
}

void PixelCanvas::Begin(const Rect& area) {
  const int height = width_ > 0 ? static_cast<int>(pixels_.size()) / width_ : 0;
  area_ = area.Intersect({0, 0, width_, height});
  clip_ = area_;
}

void PixelCanvas::FillRect(const Rect& r, Color color) {
  const Rect fill = clip_.Intersect(r);
  const std::uint32_t pixel = pack_(color);
  for (int y = fill.top; y < fill.Bottom(); ++y)
    std::fill(Row(y) + fill.left, Row(y) + fill.Right(), pixel);
}

void PixelCanvas::Blit(const Rect& box, const unsigned char* coverage, Color color) {
  const std::uint32_t pixel = pack_(color);
  const Rect ink = clip_.Intersect(box);
  for (int y = ink.top; y < ink.Bottom(); ++y) {
    // Rows and columns count from the box, not from the clipped part: with box.left 10 and
    // ink.left 12, reading starts at row[2].
    const unsigned char* row = coverage + static_cast<std::ptrdiff_t>(y - box.top) * box.width;
    std::uint32_t* out = Row(y);
    for (int x = ink.left; x < ink.Right(); ++x) {
      const int c = row[x - box.left];
      if (c == 255) {
        out[x] = pixel;
      } else if (c != 0) {
        out[x] = BlendPixel(out[x], pixel, c);
      }
    }
  }
}

// Inverts the pixels whose x + y is even, so strips share one pattern wherever they start: at left
// 5 and y 2 the first is x = 6. The mask spares the alpha byte, and a second call restores the
// image.
void PixelCanvas::InvertDotted(const Rect& r) {
  const Rect strip = clip_.Intersect(r);
  for (int y = strip.top; y < strip.Bottom(); ++y)
    for (int x = strip.left + ((strip.left + y) & 1); x < strip.Right(); x += 2)
      Row(y)[x] ^= 0x00FFFFFFu;
}

void PixelCanvas::DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) {
  const auto& face = dynamic_cast<const GlyphFont&>(font);
  // y is the top of the line and glyph.top counts upwards: y 20, ascent 12 and top 9 put the
  // bitmap's first row at 23.
  const int baseline = y + face.Ascent();
  face.Layout(utf8, x, [&](const Glyph& glyph, int pen) {
    Blit({pen + glyph.left, baseline - glyph.top, glyph.width, glyph.height}, glyph.coverage.data(),
         color);
  });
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

}  // namespace ui::pixelcanvas
