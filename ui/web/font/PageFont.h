// The page's font as the browser backend lays text out with it: its family and file, its line
// box from the OS/2 table's Windows ascent and descent (as the desktop takes it, since the
// browser's own font box cuts descenders), and each character's advance, read from the font when
// it is made (ui/web/font/make_page_font.py).
#pragma once

#include <cstddef>

namespace ui::web {

struct PageFontFace {
  const char* family;  // the name the page's @font-face gives it
  const char* file;    // beside the page
  int unitsPerEm;
  int winAscent;   // font units above the baseline
  int winDescent;  // below it
};

struct GlyphAdvance {
  char32_t character;
  int units;
};

extern const PageFontFace PageFont;
// Every character the font has glyphs for, in ascending order.
extern const GlyphAdvance PageFontAdvances[];
extern const std::size_t PageFontAdvanceCount;

// The advance of character in font units, or -1 when the font has no glyph for it (the page's
// fallback font draws it).
int AdvanceUnits(char32_t character);

struct PageLineBox {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // below it
};
// The line box at a font height of pixelSize pixels, rounded as Windows rounds it (and the
// desktop backends with it).
PageLineBox LineBoxAt(int pixelSize);

}  // namespace ui::web
