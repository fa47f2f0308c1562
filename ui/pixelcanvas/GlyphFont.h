// A font whose glyphs the pixel canvas draws (FreeType's on Wayland, the browser's in a page):
// each character's glyph as a coverage bitmap placed on the baseline, laid out one after another
// by their advances, which is also how the text's width is measured.
#pragma once

#include <string_view>
#include <vector>

#include "ui/Platform.h"

namespace ui::pixelcanvas {

// A glyph as one byte of coverage per pixel (0 to 255; only those two without antialiasing),
// placed relative to the pen on the baseline.
struct Glyph {
  int left = 0, top = 0;  // from the pen to the bitmap's top left, top upwards
  int width = 0, height = 0;
  int advance = 0;
  std::vector<unsigned char> coverage;
};

class GlyphFont : public Font {
 public:
  int TextWidth(std::string_view utf8) const override {
    return Layout(utf8, 0, [](const Glyph&, int) {});
  }
  // From the top of the line box to the baseline.
  virtual int Ascent() const = 0;

  // Calls draw(glyph, penX) for every character of utf8 from x; returns the advance width.
  template <class Draw>
  int Layout(std::string_view utf8, int x, Draw&& draw) const {
    int advance = 0;
    while (!utf8.empty()) {
      const Glyph& glyph = NextGlyph(utf8);
      draw(glyph, x + advance);
      advance += glyph.advance;
    }
    return advance;
  }

 protected:
  // The glyph of the next character of utf8, moving utf8 on past it.
  virtual const Glyph& NextGlyph(std::string_view& utf8) const = 0;
};

}  // namespace ui::pixelcanvas
