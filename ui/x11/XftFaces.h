// Fonts as Xft opens them on one display: matching with the display's Xft settings, the line
// box of an opened font (ui/unixfont/LineMetrics.h), and the opening and reading that the shared
// fallback fonts ask of a backend (ui/unixfont/FallbackFonts.h).
#pragma once

#include <X11/Xft/Xft.h>

#include "ui/unixfont/LineMetrics.h"

namespace ui::x11 {

using unixfont::LineMetrics;
using unixfont::LineMetricsSource;

// The opened font's line box at its pixel size, read from its face under Xft's lock.
LineMetrics LineMetricsOf(XftFont* font, LineMetricsSource* source = nullptr);

class XftFaces {
 public:
  XftFaces(Display* display, int screen) : display_(display), screen_(screen) {}

  FcPattern* Match(FcPattern* pattern) const;
  XftFont* Open(FcPattern* match) const;
  void Close(XftFont* font) const { XftFontClose(display_, font); }
  bool Has(XftFont* font, FcChar32 character) const {
    return XftCharExists(display_, font, character);
  }
  LineMetrics Line(XftFont* font) const { return LineMetricsOf(font); }
  FT_Face LockFace(XftFont* font) const { return XftLockFace(font); }
  void UnlockFace(XftFont* font) const { XftUnlockFace(font); }
  const FcPattern* PatternOf(XftFont* font) const { return font->pattern; }

 private:
  Display* display_;
  int screen_;
};

}  // namespace ui::x11
