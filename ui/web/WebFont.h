// The page's font: glyphs that the browser rasterises once each, kept in wasm memory and drawn
// by the pixel canvas; the line box from the font's Windows ascent and descent and the advances
// from the font's own, as the desktop backends take them (ui/web/font/PageFont.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/Platform.h"
#include "ui/web/Utf8Text.h"

namespace ui::web {

// A glyph as one byte of coverage per pixel (0 to 255), placed relative to the pen on the
// baseline.
struct Glyph {
  int left = 0, top = 0;  // from the pen to the bitmap's top left, top upwards
  int width = 0, height = 0;
  int advance = 0;
  std::vector<unsigned char> coverage;
};

class WebFont : public Font {
 public:
  // Throws ui::Exception when the page has no font to give.
  explicit WebFont(const FontSpec& request);

  int TextWidth(std::string_view utf8) const override;
  int LineHeight() const override { return ascent_ + descent_; }
  std::string FamilyName() const override;
  int Ascent() const { return ascent_; }

  // Calls draw(glyph, penX) for every character of utf8 from x; returns the advance width.
  template <class Draw>
  int Layout(std::string_view utf8, int x, Draw&& draw) const;

 private:
  const Glyph& GlyphOf(std::uint32_t character) const;

  int font_ = -1;
  int pixelHeight_;
  int ascent_ = 0, descent_ = 0;
  mutable std::unordered_map<std::uint32_t, Glyph> glyphs_;
};

template <class Draw>
int WebFont::Layout(std::string_view utf8, int x, Draw&& draw) const {
  int advance = 0;
  while (!utf8.empty()) {
    const Glyph& glyph = GlyphOf(NextCharacter(utf8));
    draw(glyph, x + advance);
    advance += glyph.advance;
  }
  return advance;
}

}  // namespace ui::web
