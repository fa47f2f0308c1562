// A font opened through fontconfig and drawn with Xft; characters it lacks come from fallback
// fonts, one character at a time. Its line box is the one Windows gives the same font
// (ui/unixfont/LineMetrics.h), and fallback fonts are sized to fit in it.
#pragma once

#include <X11/Xft/Xft.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/Platform.h"
#include "ui/unixfont/FallbackFonts.h"
#include "ui/x11/Connection.h"
#include "ui/x11/XftFaces.h"

namespace ui::x11 {

class X11Font : public Font {
 public:
  // Throws ui::Exception when no font at all can be opened.
  X11Font(std::shared_ptr<Connection> connection, const FontSpec& request);
  ~X11Font() override;
  X11Font(const X11Font&) = delete;
  X11Font& operator=(const X11Font&) = delete;

  int TextWidth(std::string_view utf8) const override;
  int LineHeight() const override;
  std::string FamilyName() const override;

  XftFont* Handle() const { return font_; }
  // The distance from the top of the line box to the baseline, for drawing.
  int Ascent() const { return line_.ascent; }
  const LineMetrics& Line() const { return line_; }

  // True when this font alone draws the text and its width is the sum of ASCII advances.
  bool PlainAscii(std::string_view utf8) const;
  // Places every character's glyph, each in the font that has it, from x along the baseline;
  // glyphs may be nullptr to measure only. Returns the advance width.
  int Layout(std::string_view utf8, int x, int baseline,
             std::vector<XftGlyphFontSpec>* glyphs) const;

 private:
  std::shared_ptr<Connection> connection_;
  XftFont* font_ = nullptr;
  LineMetrics line_;
  std::unique_ptr<unixfont::FallbackFonts<XftFaces>> fallbacks_;
  // Advances of the printable ASCII characters, measured once: Xft adds advances without
  // kerning, so an ASCII text's width is their sum.
  std::array<int, 128> asciiAdvance_{};
  bool hasAllAscii_ = false;
};

}  // namespace ui::x11
