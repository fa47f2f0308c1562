// A font opened through fontconfig and rasterised by FreeType with the load and render settings
// that Xft uses, so that its glyphs are the X11 backend's pixels: one bit per pixel for a font
// without antialiasing (the window's), grey levels for one with it (the title bar's). Characters it
// lacks come from the shared fallback fonts; its line box is the one Windows gives the same font
// (ui/unixfont/LineMetrics.h).
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/Platform.h"
#include "ui/pixelcanvas/GlyphFont.h"
#include "ui/unixfont/FallbackFonts.h"

namespace ui::wayland {

// One face of one font file at one pixel size, as the fallback fonts open and read it.
struct FreeTypeFace {
  FT_Face face = nullptr;
  FcPattern* pattern = nullptr;  // the match it was opened from, owned
  FcCharSet* charset = nullptr;  // the characters it has, owned by pattern
  int loadFlags = 0;
  bool antialias = false;
};

// Opens faces with one FreeType library; the fallback fonts ask it for theirs.
class FreeTypeFaces {
 public:
  explicit FreeTypeFaces(FT_Library library) : library_(library) {}
  FcPattern* Match(FcPattern* pattern) const;
  FreeTypeFace* Open(FcPattern* match) const;
  void Close(FreeTypeFace* face) const;
  bool Has(FreeTypeFace* face, FcChar32 character) const;
  unixfont::LineMetrics Line(FreeTypeFace* face) const;
  FT_Face LockFace(FreeTypeFace* face) const { return face->face; }
  void UnlockFace(FreeTypeFace*) const {}
  const FcPattern* PatternOf(FreeTypeFace* face) const { return face->pattern; }

 private:
  FT_Library library_;
};

using pixelcanvas::Glyph;

class FreeTypeFont : public pixelcanvas::GlyphFont {
 public:
  // Throws ui::Exception when no font at all can be opened. The weight is fontconfig's, where a
  // font of the backend's own (the title bar's) asks for one; the family's regular otherwise.
  explicit FreeTypeFont(const FontSpec& request, int weight = -1);
  ~FreeTypeFont() override;
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  int LineHeight() const override { return line_.Height(); }
  std::string FamilyName() const override;
  int Ascent() const override { return line_.ascent; }

 protected:
  // Each character's glyph from the font that has it.
  const Glyph& NextGlyph(std::string_view& utf8) const override;

 private:
  const Glyph& GlyphOf(FcChar32 character) const;

  FT_Library library_ = nullptr;
  FreeTypeFace* main_ = nullptr;
  unixfont::LineMetrics line_;
  std::unique_ptr<unixfont::FallbackFonts<FreeTypeFaces>> fallbacks_;
  mutable std::unordered_map<FcChar32, Glyph> glyphs_;
};

}  // namespace ui::wayland
