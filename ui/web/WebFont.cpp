#include "ui/web/WebFont.h"

#include "ui/Exception.h"
#include "ui/web/PageCalls.h"
#include "ui/web/Utf8Text.h"
#include "ui/web/font/PageFont.h"

namespace ui::web {
namespace {

// The largest glyph box the page is asked to fill: the form's font at eight times its size.
constexpr int kGlyphCapacity = 256 * 256;

}  // namespace

// Whatever families are asked for, the page has one font, the form's, cut from IPAPGothic
// (ui/web/font/); the browser rasterises it antialiased whatever is asked: made one bit deep at
// half their coverage, the thin strokes of small letters (the bars of "=") vanish.
WebFont::WebFont(const FontSpec& request) : pixelHeight_(request.pixelHeight) {
  font_ = veltrum_page_open_font(PageFont.family, pixelHeight_);
  if (font_ < 0) throw Exception("the page's font did not load");
  const PageLineBox line = LineBoxAt(pixelHeight_);
  ascent_ = line.ascent;
  descent_ = line.descent;
}

std::string WebFont::FamilyName() const {
  return PageFont.family;
}

const Glyph& WebFont::NextGlyph(std::string_view& utf8) const {
  return GlyphOf(NextCharacter(utf8));
}

const Glyph& WebFont::GlyphOf(std::uint32_t character) const {
  auto found = glyphs_.find(character);
  if (found != glyphs_.end()) return found->second;
  std::vector<unsigned char> coverage(kGlyphCapacity);
  int box[5] = {};
  Glyph glyph;
  if (veltrum_page_glyph(font_, static_cast<int>(character), box, coverage.data(),
                         kGlyphCapacity)) {
    glyph.left = box[0];
    glyph.top = box[1];
    glyph.width = box[2];
    glyph.height = box[3];
    // The font's own advance at the size, rounded as the desktop rounds it; the browser's for a
    // character the page's font lacks.
    const int units = AdvanceUnits(character);
    glyph.advance =
        units >= 0 ? (units * pixelHeight_ * 2 + PageFont.unitsPerEm) / (2 * PageFont.unitsPerEm)
                   : box[4];
    coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    glyph.coverage = std::move(coverage);
  }
  return glyphs_.emplace(character, std::move(glyph)).first->second;
}

}  // namespace ui::web
