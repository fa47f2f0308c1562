// Reads the OS/2 table and the bounding box through FreeType, from the face Xft opened at the
// font's size, so that the scale is the one its glyphs are rendered at.
#include "ui/x11/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

namespace ui::x11 {
namespace {

// The y scale of the face Xft rendered at, or 0 when the font has no face to read.
struct FaceReading {
  DeclaredLineBox declared;
  long yScale = 0;
};

FaceReading ReadFace(XftFont* font) {
  FaceReading reading;
  FT_Face face = XftLockFace(font);
  if (face == nullptr) return reading;
  if (face->size != nullptr) reading.yScale = face->size->metrics.y_scale;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // version 0xFFFF marks the table that FreeType makes up for fonts that lack one.
  if (os2 != nullptr && os2->version != 0xFFFFu && os2->usWinAscent + os2->usWinDescent > 0) {
    reading.declared.hasWindowsMetrics = true;
    reading.declared.winAscent = os2->usWinAscent;
    reading.declared.winDescent = os2->usWinDescent;
  }
  if (FT_IS_SCALABLE(face)) reading.declared.unitsPerEm = face->units_per_EM;
  if (FT_IS_SCALABLE(face) && face->bbox.yMax > face->bbox.yMin) {
    reading.declared.hasBoundingBox = true;
    reading.declared.yMax = face->bbox.yMax;
    reading.declared.yMin = face->bbox.yMin;
  }
  XftUnlockFace(font);
  return reading;
}

}  // namespace

int ScaledFontUnits(long units, long yScale) {
  return static_cast<int>((FT_MulFix(units, yScale) + 32) >> 6);
}

long YScaleAt(int pixelSize, long unitsPerEm) {
  return unitsPerEm > 0 ? FT_DivFix(static_cast<FT_Long>(pixelSize) * 64, unitsPerEm) : 0;
}

LineMetrics ChooseLineMetrics(const DeclaredLineBox& declared, long yScale, LineMetrics xft,
                              LineMetricsSource* source) {
  LineMetrics metrics = xft;
  LineMetricsSource from = LineMetricsSource::Xft;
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
    metrics = xft;
    from = LineMetricsSource::Xft;
  }
  if (source != nullptr) *source = from;
  return metrics;
}

DeclaredLineBox DeclaredLineBoxOf(XftFont* font) {
  return ReadFace(font).declared;
}

LineMetrics LineMetricsOf(XftFont* font, LineMetricsSource* source) {
  const FaceReading reading = ReadFace(font);
  return ChooseLineMetrics(reading.declared, reading.yScale, {font->ascent, font->descent}, source);
}

}  // namespace ui::x11
