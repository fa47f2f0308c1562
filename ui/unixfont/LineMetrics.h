// The line box of a font (ascent and descent in pixels) taken from the same source as Windows
// takes it: the OS/2 table's Windows ascent and descent, which a font declares to cover the ink
// of every glyph it has. Font renderers take them from the horizontal header instead, which for
// many fonts (the form's IPAPGothic among them) lies inside the ink of descenders such as g, q
// and p. Both Unix backends read their faces through FreeType and share this.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

namespace ui::unixfont {

struct LineMetrics {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below it
  int Height() const { return ascent + descent; }
  bool Holds(const LineMetrics& other) const {
    return other.ascent <= ascent && other.descent <= descent;
  }
  bool operator==(const LineMetrics& o) const { return ascent == o.ascent && descent == o.descent; }
};

// Where a font's line box came from, in the order the sources are tried; Renderer is the
// horizontal header's box as the font renderer (Xft, or the face's size metrics) took it.
enum class LineMetricsSource { WindowsMetrics, BoundingBox, Renderer };

// What a font declares about its line box, in font units, as FreeType reads it.
struct DeclaredLineBox {
  // The OS/2 table's usWinAscent and usWinDescent; absent (false) without the table, or when
  // both are 0, as GDI takes it.
  bool hasWindowsMetrics = false;
  long winAscent = 0, winDescent = 0;
  // The font's bounding box over all glyphs; only scalable fonts have one that scales.
  bool hasBoundingBox = false;
  long yMax = 0, yMin = 0;
  long unitsPerEm = 0;  // 0 for a font that does not scale
};

// A length in font units at FreeType's 16.16 scale (font units to 26.6 pixels), rounded to whole
// pixels as GDI rounds it (Wine's GDI gives the same numbers for the same font and size).
int ScaledFontUnits(long units, long yScale);
// FreeType's 16.16 y scale of a face of unitsPerEm set to pixelSize pixels.
long YScaleAt(int pixelSize, long unitsPerEm);

// The line box from the first source the font has: its Windows metrics, its bounding box, or
// the metrics the renderer took (renderer) when it declares neither.
LineMetrics ChooseLineMetrics(const DeclaredLineBox& declared, long yScale, LineMetrics renderer,
                              LineMetricsSource* source = nullptr);

// What the face declares; face may be nullptr (nothing declared).
DeclaredLineBox DeclaredLineBoxOf(FT_Face face);
// The face's line box at the pixel size it is set to, renderer being the box its renderer took.
LineMetrics LineMetricsOf(FT_Face face, LineMetrics renderer, LineMetricsSource* source = nullptr);

}  // namespace ui::unixfont
