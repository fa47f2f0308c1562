/*
 * Turns a font request into a fontconfig pattern that holds only what was asked for; substitution
 * and matching are left to the caller.
 */
#include "ui/unixfont/FontPattern.h"

namespace ui::unixfont {

FcPattern* PatternFor(const FontSpec& request) {
  FcPattern* pattern = FcPatternCreate();
  for (const std::string& family : request.families) {
    // fontconfig copies the string, so the pattern may outlive the request.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, request.pixelHeight);
  FcPatternAddBool(pattern, FC_ANTIALIAS, request.antialias ? FcTrue : FcFalse);
  FcPatternAddBool(pattern, FC_HINTING, FcTrue);
  return pattern;
}

}  // namespace ui::unixfont
