// Finds a fallback font by asking fontconfig for the request's best match among the fonts whose
// character set holds the character; the character set outranks the family in its matching.
#include "ui/x11/FallbackFonts.h"

#include <algorithm>
#include <cmath>

namespace ui::x11 {
namespace {

constexpr std::size_t kMostMissing = 64;

}  // namespace

FallbackFonts::FallbackFonts(Display* display, int screen, const FcPattern* request,
                             LineMetrics line)
    : display_(display), screen_(screen), request_(FcPatternDuplicate(request)), line_(line) {}

FallbackFonts::~FallbackFonts() {
  for (XftFont* font : fonts_) XftFontClose(display_, font);
  FcPatternDestroy(request_);
}

XftFont* FallbackFonts::FontFor(FcChar32 character) {
  for (XftFont* font : fonts_)
    if (XftCharExists(display_, font, character)) return font;
  if (std::find(missing_.begin(), missing_.end(), character) != missing_.end()) return nullptr;
  XftFont* found = fonts_.size() < kMostFonts ? Find(character) : nullptr;
  if (found != nullptr) {
    fonts_.push_back(found);
  } else if (missing_.size() < kMostMissing) {
    missing_.push_back(character);
  }
  return found;
}

XftFont* FallbackFonts::Find(FcChar32 character) {
  FcPattern* pattern = FcPatternDuplicate(request_);
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, character);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* match = XftFontMatch(display_, screen_, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return nullptr;
  // The best match may still lack the character when no font has it.
  FcCharSet* has = nullptr;
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) != FcResultMatch ||
      !FcCharSetHasChar(has, character)) {
    FcPatternDestroy(match);
    return nullptr;
  }
  // On success the font owns the matched pattern.
  XftFont* font = XftFontOpenPattern(display_, match);
  if (font == nullptr) {
    FcPatternDestroy(match);
    return nullptr;
  }
  return FitToLine(font);
}

XftFont* FallbackFonts::FitToLine(XftFont* font) {
  if (line_.Holds(LineMetricsOf(font))) return font;
  double pixelSize = 0;
  if (FcPatternGetDouble(font->pattern, FC_PIXEL_SIZE, 0, &pixelSize) != FcResultMatch) return font;
  // Sizes whose line box the font's declared metrics show too large are skipped unopened; a
  // font that declares nothing is opened at each size until one fits.
  const DeclaredLineBox declared = DeclaredLineBoxOf(font);
  for (int size = static_cast<int>(std::ceil(pixelSize)) - 1; size >= 1; --size) {
    const long yScale = YScaleAt(size, declared.unitsPerEm);
    if (yScale > 0 && (declared.hasWindowsMetrics || declared.hasBoundingBox) &&
        !line_.Holds(ChooseLineMetrics(declared, yScale, {}))) {
      continue;
    }
    FcPattern* smaller = FcPatternDuplicate(font->pattern);
    FcPatternDel(smaller, FC_PIXEL_SIZE);
    FcPatternAddDouble(smaller, FC_PIXEL_SIZE, size);
    // On success the font owns the pattern.
    XftFont* resized = XftFontOpenPattern(display_, smaller);
    if (resized == nullptr) {
      FcPatternDestroy(smaller);
      continue;
    }
    if (line_.Holds(LineMetricsOf(resized)) || size == 1) {
      XftFontClose(display_, font);
      return resized;
    }
    XftFontClose(display_, resized);
  }
  return font;
}

}  // namespace ui::x11
