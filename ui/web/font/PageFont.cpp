// Lookups in the tables that make_page_font.py wrote; the line box is scaled in the 16.16 and
// 26.6 fixed point that FreeType scales with on the desktop, which rounds as Windows does.
#include "ui/web/font/PageFont.h"

#include <algorithm>
#include <cstdint>

namespace ui::web {
namespace {

std::int64_t RoundedQuotient(std::int64_t dividend, std::int64_t divisor) {
  return (dividend + divisor / 2) / divisor;
}

int ScaledUnits(int units, std::int64_t yScale) {
  const std::int64_t subpixels = RoundedQuotient(std::int64_t{units} * yScale, 1 << 16);
  return static_cast<int>((subpixels + 32) >> 6);
}

}  // namespace

int AdvanceUnits(char32_t character) {
  const GlyphAdvance* end = PageFontAdvances + PageFontAdvanceCount;
  const GlyphAdvance* at =
      std::lower_bound(PageFontAdvances, end, character,
                       [](const GlyphAdvance& glyph, char32_t c) { return glyph.character < c; });
  return at != end && at->character == character ? at->units : -1;
}

PageLineBox LineBoxAt(int pixelSize) {
  if (pixelSize <= 0) return {};
  const std::int64_t yScale =
      RoundedQuotient(std::int64_t{pixelSize} * 64 << 16, PageFont.unitsPerEm);
  return {ScaledUnits(PageFont.winAscent, yScale), ScaledUnits(PageFont.winDescent, yScale)};
}

}  // namespace ui::web
