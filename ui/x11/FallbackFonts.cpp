// Finds a fallback font by asking fontconfig for the request's best match among the fonts whose
// character set holds the character; the character set outranks the family in its matching.
#include "ui/x11/FallbackFonts.h"

#include <algorithm>

namespace ui::x11 {
namespace {

constexpr std::size_t kMostMissing = 64;

}  // namespace

FallbackFonts::FallbackFonts(Display* display, int screen, const FcPattern* request)
    : display_(display), screen_(screen), request_(FcPatternDuplicate(request)) {}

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
  if (font == nullptr) FcPatternDestroy(match);
  return font;
}

}  // namespace ui::x11
