// Reads the OS/2 table and the bounding box through FreeType, from a face set to the font's
// size, so that the scale is the one its glyphs are rendered at.
#include "ui/unixfont/LineMetrics.h"

#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace ui::unixfont {

int ScaledFontUnits(long units, long yScale) {
  return static_cast<int>((FT_MulFix(units, yScale) + 32) >> 6);
}

long YScaleAt(int pixelSize, long unitsPerEm) {
  return unitsPerEm > 0 ? FT_DivFix(static_cast<FT_Long>(pixelSize) * 64, unitsPerEm) : 0;
}

LineMetrics ChooseLineMetrics(const DeclaredLineBox& declared, long yScale, LineMetrics renderer,
                              LineMetricsSource* source) {
  LineMetrics metrics = renderer;
  LineMetricsSource from = LineMetricsSource::Renderer;
  if (yScale > 0 && declared.hasWindowsMetrics) {
    metrics = {ScaledFontUnits(declared.winAscent, yScale),
               ScaledFontUnits(declared.winDescent, yScale)};
    from = LineMetricsSource::WindowsMetrics;
  } else if (yScale > 0 && declared.hasBoundingBox) {
    metrics = {ScaledFontUnits(std::max(0L, declared.yMax), yScale),
               ScaledFontUnits(std::max(0L, -declared.yMin), yScale)};
    from = LineMetricsSource::BoundingBox;
  }
  if (metrics.Height() <= 0) {
    metrics = renderer;
    from = LineMetricsSource::Renderer;
  }
  if (source != nullptr) *source = from;
  return metrics;
}

DeclaredLineBox DeclaredLineBoxOf(FT_Face face) {
  DeclaredLineBox declared;
  if (face == nullptr) return declared;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // version 0xFFFF marks the table that FreeType makes up for fonts that lack one.
  if (os2 != nullptr && os2->version != 0xFFFFu && os2->usWinAscent + os2->usWinDescent > 0) {
    declared.hasWindowsMetrics = true;
    declared.winAscent = os2->usWinAscent;
    declared.winDescent = os2->usWinDescent;
  }
  if (FT_IS_SCALABLE(face)) declared.unitsPerEm = face->units_per_EM;
  if (FT_IS_SCALABLE(face) && face->bbox.yMax > face->bbox.yMin) {
    declared.hasBoundingBox = true;
    declared.yMax = face->bbox.yMax;
    declared.yMin = face->bbox.yMin;
  }
  return declared;
}

LineMetrics LineMetricsOf(FT_Face face, LineMetrics renderer, LineMetricsSource* source) {
  const long yScale = face != nullptr && face->size != nullptr ? face->size->metrics.y_scale : 0;
  return ChooseLineMetrics(DeclaredLineBoxOf(face), yScale, renderer, source);
}

}  // namespace ui::unixfont
