// The fonts that draw the characters a font lacks: found through fontconfig one character at a
// time and kept, so that a text in any script is drawn and measured with real glyphs. Their
// glyphs share the main font's baseline and line box: a fallback font whose line box is larger
// than the main font's is opened at the largest pixel size at which it fits, so that the box a
// text is measured in holds all of its glyphs.
//
// The backend opens the fonts: Faces is how it matches a pattern and opens, closes and reads
// a font (Face), with these members:
//   FcPattern* Match(FcPattern* pattern): the best match of the pattern, or nullptr;
//   Face Open(FcPattern* match): a font for the match, taking it on success; or nullptr;
//   void Close(Face); bool Has(Face, FcChar32); LineMetrics Line(Face);
//   FT_Face LockFace(Face); void UnlockFace(Face); const FcPattern* PatternOf(Face).
#pragma once

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "ui/unixfont/LineMetrics.h"

namespace ui::unixfont {

template <class Faces>
class FallbackFonts {
 public:
  using Face = decltype(std::declval<Faces&>().Open(nullptr));

  // request is the pattern the main font was asked for (families, size, rendering); it is
  // copied, and every fallback is asked for with it plus the missing character. line is the
  // main font's line box, which every fallback font fits in.
  FallbackFonts(Faces faces, const FcPattern* request, LineMetrics line)
      : faces_(std::move(faces)), request_(FcPatternDuplicate(request)), line_(line) {}
  ~FallbackFonts() {
    for (Face font : fonts_) faces_.Close(font);
    FcPatternDestroy(request_);
  }
  FallbackFonts(const FallbackFonts&) = delete;
  FallbackFonts& operator=(const FallbackFonts&) = delete;

  // A font that has the character, or nullptr when no installed font has it.
  Face FontFor(FcChar32 character) {
    for (Face font : fonts_)
      if (faces_.Has(font, character)) return font;
    if (std::find(missing_.begin(), missing_.end(), character) != missing_.end()) return nullptr;
    Face found = fonts_.size() < kMostFonts ? Find(character) : nullptr;
    if (found != nullptr) {
      fonts_.push_back(found);
    } else if (missing_.size() < kMostMissing) {
      missing_.push_back(character);
    }
    return found;
  }

  // At most this many fallback fonts stay open; characters that would need another one are
  // drawn with the main font's missing-glyph box.
  static constexpr std::size_t kMostFonts = 16;

 private:
  static constexpr std::size_t kMostMissing = 64;

  // The request's best match among the fonts whose character set holds the character: the
  // character set outranks the family in fontconfig's matching.
  Face Find(FcChar32 character) {
    FcPattern* pattern = FcPatternDuplicate(request_);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcPattern* match = faces_.Match(pattern);
    FcPatternDestroy(pattern);
    if (match == nullptr) return nullptr;
    // The best match may still lack the character when no font has it.
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) != FcResultMatch ||
        !FcCharSetHasChar(has, character)) {
      FcPatternDestroy(match);
      return nullptr;
    }
    Face font = faces_.Open(match);
    if (font == nullptr) {
      FcPatternDestroy(match);
      return nullptr;
    }
    return FitToLine(font);
  }

  // font, or the same font at a smaller pixel size where its line box would not fit line_.
  Face FitToLine(Face font) {
    if (line_.Holds(faces_.Line(font))) return font;
    double pixelSize = 0;
    if (FcPatternGetDouble(faces_.PatternOf(font), FC_PIXEL_SIZE, 0, &pixelSize) != FcResultMatch)
      return font;
    // Sizes whose line box the font's declared metrics show too large are skipped unopened; a
    // font that declares nothing is opened at each size until one fits.
    const DeclaredLineBox declared = DeclaredLineBoxOf(faces_.LockFace(font));
    faces_.UnlockFace(font);
    for (int size = static_cast<int>(std::ceil(pixelSize)) - 1; size >= 1; --size) {
      const long yScale = YScaleAt(size, declared.unitsPerEm);
      if (yScale > 0 && (declared.hasWindowsMetrics || declared.hasBoundingBox) &&
          !line_.Holds(ChooseLineMetrics(declared, yScale, {}))) {
        continue;
      }
      FcPattern* smaller = FcPatternDuplicate(faces_.PatternOf(font));
      FcPatternDel(smaller, FC_PIXEL_SIZE);
      FcPatternAddDouble(smaller, FC_PIXEL_SIZE, size);
      Face resized = faces_.Open(smaller);
      if (resized == nullptr) {
        FcPatternDestroy(smaller);
        continue;
      }
      if (line_.Holds(faces_.Line(resized)) || size == 1) {
        faces_.Close(font);
        return resized;
      }
      faces_.Close(resized);
    }
    return font;
  }

  Faces faces_;
  FcPattern* request_;
  LineMetrics line_;
  std::vector<Face> fonts_;
  // Characters that no font has, so that fontconfig is not asked again on every paint.
  std::vector<FcChar32> missing_;
};

}  // namespace ui::unixfont
