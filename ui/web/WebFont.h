// The page's font: glyphs that the browser rasterises once each, kept in wasm memory and drawn
// by the pixel canvas, and the line box from the font's Windows ascent and descent, as the
// desktop backends take it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/Platform.h"
#include "ui/web/FontUnits.h"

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
  int LineHeight() const override { return line_.ascent + line_.descent; }
  std::string FamilyName() const override { return family_; }
  int Ascent() const { return line_.ascent; }

  // Calls draw(glyph, penX) for every character of utf8 from x; returns the advance width.
  template <class Draw>
  int Layout(std::string_view utf8, int x, Draw&& draw) const;

 private:
  const Glyph& GlyphOf(std::uint32_t character) const;

  int font_ = -1;
  std::string family_;
  WindowsLineBox line_;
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
