// The line box of a font (ascent and descent in pixels) taken from the same source as Windows
// takes it: the OS/2 table's Windows ascent and descent, which a font declares to cover the ink
// of every glyph it has. Xft takes them from the horizontal header instead, which for many fonts
// (the form's IPAPGothic among them) lies inside the ink of descenders such as g, q and p.
#pragma once

#include <X11/Xft/Xft.h>

namespace ui::x11 {

struct LineMetrics {
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below it
  int Height() const { return ascent + descent; }
  bool Holds(const LineMetrics& other) const {
    return other.ascent <= ascent && other.descent <= descent;
  }
  bool operator==(const LineMetrics& o) const { return ascent == o.ascent && descent == o.descent; }
};

// Where a font's line box came from, in the order the sources are tried.
enum class LineMetricsSource { WindowsMetrics, BoundingBox, Xft };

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
// the metrics Xft took (xft) when it declares neither.
LineMetrics ChooseLineMetrics(const DeclaredLineBox& declared, long yScale, LineMetrics xft,
                              LineMetricsSource* source = nullptr);

// What the opened font declares; reads its FreeType face under Xft's lock.
DeclaredLineBox DeclaredLineBoxOf(XftFont* font);
// The opened font's line box at its pixel size.
LineMetrics LineMetricsOf(XftFont* font, LineMetricsSource* source = nullptr);

}  // namespace ui::x11
