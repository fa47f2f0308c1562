// The page's font: glyphs that the browser rasterises once each, kept in wasm memory and drawn
// by the pixel canvas; the line box from the font's Windows ascent and descent and the advances
// from the font's own, as the desktop backends take them (ui/web/font/PageFont.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/Platform.h"
#include "ui/pixelcanvas/GlyphFont.h"

namespace ui::web {

using pixelcanvas::Glyph;

class WebFont : public pixelcanvas::GlyphFont {
 public:
  // Throws ui::Exception when the page has no font to give.
  explicit WebFont(const FontSpec& request);

  int LineHeight() const override { return ascent_ + descent_; }
  std::string FamilyName() const override;
  int Ascent() const override { return ascent_; }

 protected:
  const Glyph& NextGlyph(std::string_view& utf8) const override;

 private:
  const Glyph& GlyphOf(std::uint32_t character) const;

  int font_ = -1;
  int pixelHeight_;
  int ascent_ = 0, descent_ = 0;
  mutable std::unordered_map<std::uint32_t, Glyph> glyphs_;
};

}  // namespace ui::web
