/*
 * Matches and opens fonts on one display: Match yields the pattern that Open turns into a font,
 * whose line box LineMetricsOf reads.
 */
#include "ui/x11/XftFaces.h"

namespace ui::x11 {

LineMetrics LineMetricsOf(XftFont* font, LineMetricsSource* source) {
  FT_Face face = XftLockFace(font);
  const LineMetrics metrics = unixfont::LineMetricsOf(face, {font->ascent, font->descent}, source);
  // Only a face that was really locked may be unlocked.
  if (face != nullptr) XftUnlockFace(font);
  return metrics;
}

FcPattern* XftFaces::Match(FcPattern* pattern) const {
  FcResult result = FcResultNoMatch;
  return XftFontMatch(display_, screen_, pattern, &result);
}

XftFont* XftFaces::Open(FcPattern* match) const {
  // On success the font owns the matched pattern.
  return XftFontOpenPattern(display_, match);
}

}  // namespace ui::x11
