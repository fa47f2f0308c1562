#include "ui/web/WebFont.h"

#include "ui/Exception.h"
#include "ui/web/PageCalls.h"

namespace ui::web {
namespace {

// The largest glyph box the page is asked to fill: the form's font at eight times its size.
constexpr int kGlyphCapacity = 256 * 256;

}  // namespace

// The browser rasterises glyphs antialiased whatever is asked; made one bit deep at half their
// coverage, the thin strokes of small letters (the bars of "=") vanish.
WebFont::WebFont(const FontSpec& request) {
  std::string families;
  for (const std::string& family : request.families) families += family + '\n';
  char name[256] = {};
  font_ = veltrum_page_open_font(families.c_str(), request.pixelHeight, name, sizeof name);
  if (font_ < 0) throw Exception("the page has no font for the requested families");
  family_ = name;
  int metrics[3] = {};
  veltrum_page_font_metrics(font_, metrics);
  line_ = ScaleLineBox(metrics[0], metrics[1], metrics[2], request.pixelHeight);
}

int WebFont::TextWidth(std::string_view utf8) const {
  return Layout(utf8, 0, [](const Glyph&, int) {});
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
    glyph.advance = box[4];
    coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    glyph.coverage = std::move(coverage);
  }
  return glyphs_.emplace(character, std::move(glyph)).first->second;
}

}  // namespace ui::web
