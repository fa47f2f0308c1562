// Opens a font by its family list through Xft, with the pattern both Unix backends ask for
// (ui/unixfont/FontPattern.h).
#include "ui/x11/X11Font.h"

#include <utility>

#include "ui/Exception.h"
#include "ui/unixfont/FontPattern.h"

namespace ui::x11 {

// The order matters: the main font is opened first, its line box is read next, and the fallbacks
// are built from both the request's pattern and that box.
X11Font::X11Font(std::shared_ptr<Connection> connection, const FontSpec& request)
    : connection_(std::move(connection)) {
  const XftFaces faces(connection_->display, connection_->screen);
  FcPattern* pattern = unixfont::PatternFor(request);
  if (FcPattern* match = faces.Match(pattern)) {
    font_ = faces.Open(match);
    // A failed open leaves the matched pattern with the caller, so it is released here.
    if (!font_) FcPatternDestroy(match);
  }
  if (!font_) {
    FcPatternDestroy(pattern);
    throw Exception("cannot open a font for the requested families");
  }
  line_ = LineMetricsOf(font_);
  fallbacks_ = std::make_unique<unixfont::FallbackFonts<XftFaces>>(faces, pattern, line_);
  FcPatternDestroy(pattern);
  hasAllAscii_ = true;
  // Covers codes 32 to 126. The table is indexed by character code, so the entries for control
  // characters stay 0.
  for (int c = ' '; c < 127; ++c) {
    const FcChar8 character = static_cast<FcChar8>(c);
    XGlyphInfo extents{};
    XftTextExtents8(connection_->display, font_, &character, 1, &extents);
    asciiAdvance_[static_cast<std::size_t>(c)] = extents.xOff;
    hasAllAscii_ = hasAllAscii_ && XftCharExists(connection_->display, font_, character);
  }
}

X11Font::~X11Font() {
  // The fallbacks go first: all of them belong to the connection that the main font keeps.
  fallbacks_.reset();
  XftFontClose(connection_->display, font_);
}

bool X11Font::PlainAscii(std::string_view utf8) const {
  // One missing character sends every text through Layout, because a fallback font's advance is
  // not in the table.
  if (!hasAllAscii_) return false;
  // UTF-8 bytes from 0x80 up fail this test whether char is signed (negative, below the space) or
  // unsigned (above '~').
  for (const char c : utf8)
    if (c < ' ' || c > '~') return false;
  return true;
}

int X11Font::TextWidth(std::string_view utf8) const {
  if (!PlainAscii(utf8)) return Layout(utf8, 0, 0, nullptr);
  int width = 0;
  for (const char c : utf8) width += asciiAdvance_[static_cast<std::size_t>(c)];
  return width;
}

int X11Font::Layout(std::string_view utf8, int x, int baseline,
                    std::vector<XftGlyphFontSpec>* glyphs) const {
  Display* display = connection_->display;
  const auto* bytes = reinterpret_cast<const FcChar8*>(utf8.data());
  int left = static_cast<int>(utf8.size());
  int advance = 0;
  while (left > 0) {
    FcChar32 character = 0;
    // Takes one character and returns its byte count. A malformed byte advances by one, so "a",
    // 0xFF, "b" gives three glyphs and the loop always ends.
    int length = FcUtf8ToUcs4(bytes, &character, left);
    if (length <= 0) {
      // A byte that starts no character stands for itself as a replacement character.
      character = 0xFFFD;
      length = 1;
    }
    bytes += length;
    left -= length;
    XftFont* font = font_;
    if (!XftCharExists(display, font_, character)) {
      // When no fallback has the character either, the main font stays and supplies its glyph for
      // missing characters.
      if (XftFont* fallback = fallbacks_->FontFor(character)) font = fallback;
    }
    const FT_UInt glyph = XftCharIndex(display, font, character);
    if (glyphs != nullptr) {
      glyphs->push_back(
          {font, glyph, static_cast<short>(x + advance), static_cast<short>(baseline)});
    }
    XGlyphInfo extents{};
    XftGlyphExtents(display, font, &glyph, 1, &extents);
    advance += extents.xOff;
  }
  return advance;
}

int X11Font::LineHeight() const {
  return line_.Height();
}

std::string X11Font::FamilyName() const {
  FcChar8* family = nullptr;
  // The string belongs to the font's pattern; the return value is a copy.
  if (FcPatternGetString(font_->pattern, FC_FAMILY, 0, &family) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(family);
}

}  // namespace ui::x11
