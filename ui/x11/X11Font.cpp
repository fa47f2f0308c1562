// Opens a font by its family list: every family goes into one fontconfig pattern, in order, so
// that fontconfig falls back through them to the first one installed.
#include "ui/x11/X11Font.h"

#include <fontconfig/fontconfig.h>

#include <utility>

#include "ui/Exception.h"

namespace ui::x11 {
namespace {

FcPattern* PatternFor(const FontSpec& request) {
  FcPattern* pattern = FcPatternCreate();
  for (const std::string& family : request.families) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, request.pixelHeight);
  FcPatternAddBool(pattern, FC_ANTIALIAS, request.antialias ? FcTrue : FcFalse);
  FcPatternAddBool(pattern, FC_HINTING, FcTrue);
  return pattern;
}

}  // namespace

X11Font::X11Font(std::shared_ptr<Connection> connection, const FontSpec& request)
    : connection_(std::move(connection)) {
  FcPattern* pattern = PatternFor(request);
  FcResult result = FcResultNoMatch;
  FcPattern* match = XftFontMatch(connection_->display, connection_->screen, pattern, &result);
  FcPatternDestroy(pattern);
  if (match) {
    // On success the font owns the matched pattern.
    font_ = XftFontOpenPattern(connection_->display, match);
    if (!font_) FcPatternDestroy(match);
  }
  if (!font_) throw Exception("cannot open a font for the requested families");
  for (int c = ' '; c < 127; ++c) {
    const FcChar8 character = static_cast<FcChar8>(c);
    XGlyphInfo extents{};
    XftTextExtents8(connection_->display, font_, &character, 1, &extents);
    asciiAdvance_[static_cast<std::size_t>(c)] = extents.xOff;
  }
}

X11Font::~X11Font() {
  XftFontClose(connection_->display, font_);
}

int X11Font::TextWidth(std::string_view utf8) const {
  int width = 0;
  bool printableAscii = true;
  for (const char c : utf8) {
    if (c < ' ' || c > '~') {
      printableAscii = false;
      break;
    }
    width += asciiAdvance_[static_cast<std::size_t>(c)];
  }
  if (printableAscii) return width;
  XGlyphInfo extents{};
  XftTextExtentsUtf8(connection_->display, font_, reinterpret_cast<const FcChar8*>(utf8.data()),
                     static_cast<int>(utf8.size()), &extents);
  return extents.xOff;
}

int X11Font::LineHeight() const {
  return font_->ascent + font_->descent;
}

std::string X11Font::FamilyName() const {
  FcChar8* family = nullptr;
  if (FcPatternGetString(font_->pattern, FC_FAMILY, 0, &family) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(family);
}

}  // namespace ui::x11
