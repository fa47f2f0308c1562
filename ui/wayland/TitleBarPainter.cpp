// The symbols are strokes of GTK's symbolic icons, 8 units across in a 16-unit box: the
// distance of each pixel's centre from the stroke gives its coverage, so a stroke has whole
// pixels where it is straight and soft edges only where it is slanted.
#include "ui/wayland/TitleBarPainter.h"

#include <algorithm>
#include <cmath>

#include "ui/wayland/FreeTypeFont.h"
#include "ui/wayland/PixelCanvas.h"
#include "ui/wayland/SurfaceScale.h"

namespace ui::wayland {
namespace {

// Draws straight into the caller's pixel vector, which it holds by reference, with rows width
// entries apart and no padding. The vector must hold width × height entries and keep its size
// while this object is in use. Fill, Blend and Text clip to the image, so Stroke and Disc may hand
// Blend coordinates outside it.
class BarImage {
 public:
  BarImage(std::vector<std::uint32_t>& pixels, int width, int height)
      : pixels_(pixels), width_(width), height_(height) {}

  void Fill(const Rect& r, Color color) {
    const Rect fill = r.Intersect({0, 0, width_, height_});
    for (int y = fill.top; y < fill.Bottom(); ++y)
      std::fill_n(Row(y) + fill.left, fill.width, PixelOf(color));
  }

  // Blends color over the pixel by coverage (0 to 1).
  void Blend(int x, int y, Color color, double coverage) {
    // Stroke visits a box larger than its line and relies on this test to leave the pixels it does
    // not touch as they were.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    std::uint32_t& pixel = Row(y)[x];
    // Each cast keeps the low eight bits: 0xFFRRGGBB shifted right by 16 is 0xFFRR, which leaves
    // RR.
    const Color under{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                      static_cast<std::uint8_t>(pixel)};
    // Coverage becomes Mix's weight out of 256: 0.5 gives 128, and 1 gives 256, which replaces the
    // colour beneath entirely.
    pixel =
        PixelOf(Mix(under, color, static_cast<int>(std::lround(std::min(1.0, coverage) * 256))));
  }

  // A line from (x0, y0) to (x1, y1) in pixels, width thick, with round ends.
  void Stroke(double x0, double y0, double x1, double y1, double width, Color color) {
    const double half = width / 2;
    // The box takes in half the thickness and one pixel more, because the soft edge reaches half a
    // pixel beyond the stroke.
    const int left = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
    const int right = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
    const int top = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
    const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        const double px = x + 0.5 - x0, py = y + 0.5 - y0;
        // The nearest point of the segment, as a fraction of its length. Clamping it to the two
        // ends is what makes them round; a segment of no length would divide by zero, so it takes
        // 0 and becomes a dot.
        const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
        const double distance = std::hypot(px - t * dx, py - t * dy);
        // Coverage falls from 1 to 0 across the one pixel around the edge: for a width of 2, a
        // centre 0.5 from the line gets 1, one at 1.0 gets 0.5, and one at 1.5 gets 0.
        Blend(x, y, color, std::clamp(half + 0.5 - distance, 0.0, 1.0));
      }
    }
  }

  // A disc filling r, its edge smoothed by four samples a pixel each way.
  void Disc(const Rect& r, Color color, double opacity) {
    // The radius comes from the width alone, so r must be square, as the layout's buttons are.
    const double cx = r.left + r.width / 2.0, cy = r.top + r.height / 2.0, radius = r.width / 2.0;
    for (int y = r.top; y < r.Bottom(); ++y) {
      for (int x = r.left; x < r.Right(); ++x) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            inside += std::hypot(x + (sx + 0.5) / 4 - cx, y + (sy + 0.5) / 4 - cy) <= radius;
        // Of 16 samples, 8 inside at an opacity of 0.2 give a coverage of 0.1.
        Blend(x, y, color, opacity * inside / 16);
      }
    }
  }

  // y is the top of the text line; the baseline lies the font's ascent below it, and each glyph is
  // placed up from there.
  void Text(const FreeTypeFont& font, int x, int y, const Rect& clip, std::string_view utf8,
            Color color) {
    const int baseline = y + font.Ascent();
    const Rect room = clip.Intersect({0, 0, width_, height_});
    font.Layout(utf8, x, [&](const Glyph& glyph, int pen) {
      const Rect box{pen + glyph.left, baseline - glyph.top, glyph.width, glyph.height};
      const Rect ink = room.Intersect(box);
      for (int row = ink.top; row < ink.Bottom(); ++row) {
        for (int column = ink.left; column < ink.Right(); ++column) {
          // Indexed from the whole glyph's box, not the clipped part: with the box at 3 and the
          // clip starting at 6, drawing begins at the glyph's column 3.
          const int level = glyph.coverage[static_cast<std::size_t>(row - box.top) * glyph.width +
                                           (column - box.left)];
          Row(row)[column] = BlendPixel(Row(row)[column], PixelOf(color), level);
        }
      }
    });
  }

 private:
  // Widened before multiplying, so the offset is not computed in int.
  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_; }

  std::vector<std::uint32_t>& pixels_;
  int width_, height_;
};

// The backdrop goes down first, since the symbol is blended over it.
void PaintButton(BarImage& image, const Rect& button, TitleBarPart part, const TitleBarLook& look,
                 int scale) {
  const Color ink = look.colors.text;
  // Pressed is tested first, so a button both held and under the pointer gets the stronger
  // backdrop.
  if (look.pressed == part) {
    image.Disc(button, ink, 0.2);
  } else if (look.hovered == part) {
    image.Disc(button, ink, 0.1);
  }
  // Pixels per unit: a scale of 180 gives 1.5, and so strokes 3 pixels thick.
  const double unit = static_cast<double>(scale) / kScaleUnit;
  const double cx = button.left + button.width / 2.0, cy = button.top + button.height / 2.0;
  // Strokes of whole pixels, placed on pixel edges where they run straight.
  const double thickness = std::max(1.0, std::round(2 * unit));
  if (part == TitleBarPart::Close) {
    // The round ends add half the thickness, so the end points are pulled in by as much: at scale
    // 120 they lie 3 pixels from the centre and the cross still reaches 4.
    const double reach = 4 * unit - thickness / 2;
    image.Stroke(cx - reach, cy - reach, cx + reach, cy + reach, thickness, ink);
    image.Stroke(cx - reach, cy + reach, cx + reach, cy - reach, thickness, ink);
  } else {
    const double left = std::round(cx - 4 * unit), right = std::round(cx + 4 * unit);
    // The stroke's middle, half its thickness below a pixel edge. At scale 120 with the centre at
    // 18, y is 22, and rows 21 and 22 are filled completely with no soft row beside them.
    const double y = std::round(cy + 3 * unit) + thickness / 2;
    image.Stroke(left + thickness / 2, y, right - thickness / 2, y, thickness, ink);
  }
}

}  // namespace

// Background and line together cover the whole image, so nothing of an earlier drawing stays. They
// must come first, because the title and buttons are blended with what is already there.
void PaintTitleBar(std::vector<std::uint32_t>& pixels, const TitleBarLayout& layout,
                   const TitleBarLook& look, const FreeTypeFont& font, std::string_view title,
                   int scale) {
  BarImage image(pixels, layout.width, layout.height);
  const int face = layout.height - layout.line;
  for (int y = 0; y < face; ++y) {
    // Runs from 0 in the first row to 256 in the last: with 36 rows, row 35 gives 35 * 256 / 35. A
    // face of one row would divide by zero, so it takes the top colour.
    const int weight = face > 1 ? y * 256 / (face - 1) : 0;
    image.Fill({0, y, layout.width, 1}, Mix(look.colors.top, look.colors.bottom, weight));
  }
  image.Fill({0, face, layout.width, layout.line}, look.colors.line);
  image.Text(font, layout.titleX, layout.titleY, layout.title, title, look.colors.text);
  PaintButton(image, layout.minimize, TitleBarPart::Minimize, look, scale);
  PaintButton(image, layout.close, TitleBarPart::Close, look, scale);
}

}  // namespace ui::wayland
