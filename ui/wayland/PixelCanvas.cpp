/*
 * Draws text by laying out a FreeTypeFont's glyphs from x and blitting each one's coverage; y is
 * the line's top, not its baseline.
 */
#include "ui/wayland/PixelCanvas.h"

#include "ui/wayland/FreeTypeFont.h"

namespace ui::wayland {

void PixelCanvas::DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) {
  const auto& face = dynamic_cast<const FreeTypeFont&>(font);
  const int baseline = y + face.Ascent();
  face.Layout(utf8, x, [&](const Glyph& glyph, int pen) {
    Blit({pen + glyph.left, baseline - glyph.top, glyph.width, glyph.height}, glyph.coverage.data(),
         color);
  });
}

}  // namespace ui::wayland
