// The fonts that draw the characters a font lacks: found through fontconfig one character at a
// time and kept, so that a text in any script is drawn and measured with real glyphs. Their
// glyphs share the main font's baseline and line box: a fallback font whose line box is larger
// than the main font's is opened at the largest pixel size at which it fits, so that the box a
// text is measured in holds all of its glyphs.
#pragma once

#include <X11/Xft/Xft.h>

#include <vector>

#include "ui/x11/FontMetrics.h"

namespace ui::x11 {

class FallbackFonts {
 public:
  // request is the pattern the main font was asked for (families, size, rendering); it is
  // copied, and every fallback is asked for with it plus the missing character. line is the
  // main font's line box, which every fallback font fits in.
  FallbackFonts(Display* display, int screen, const FcPattern* request, LineMetrics line);
  ~FallbackFonts();
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // A font that has the character, or nullptr when no installed font has it.
  XftFont* FontFor(FcChar32 character);

  // At most this many fallback fonts stay open; characters that would need another one are
  // drawn with the main font's missing-glyph box.
  static constexpr std::size_t kMostFonts = 16;

 private:
  XftFont* Find(FcChar32 character);
  // font, or the same font at a smaller pixel size where its line box would not fit line_.
  XftFont* FitToLine(XftFont* font);

  Display* display_;
  int screen_;
  FcPattern* request_;
  LineMetrics line_;
  std::vector<XftFont*> fonts_;
  // Characters that no font has, so that fontconfig is not asked again on every paint.
  std::vector<FcChar32> missing_;
};

}  // namespace ui::x11
