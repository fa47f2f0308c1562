/*
 * Draws text by blitting the glyphs that the font lays out, with y as the top of the line.
 */
#include "ui/web/WebCanvas.h"

#include "ui/web/WebFont.h"

namespace ui::web {

void WebCanvas::DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) {
  const auto& face = dynamic_cast<const WebFont&>(font);
  const int baseline = y + face.Ascent();
  face.Layout(utf8, x, [&](const Glyph& glyph, int pen) {
    // top counts upwards: baseline 20 and top 12 start at row 8.
    Blit({pen + glyph.left, baseline - glyph.top, glyph.width, glyph.height}, glyph.coverage.data(),
         color);
  });
}

}  // namespace ui::web
