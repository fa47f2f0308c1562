// Matches the request as fontconfig's own clients do (the configuration's substitutions and its
// defaults), opens the file FreeType reads, and keeps every glyph once rendered.
#include "ui/wayland/FreeTypeFont.h"

#include <cmath>

#include "ui/Exception.h"
#include "ui/unixfont/FontPattern.h"

namespace ui::wayland {
namespace {

// A font as Xft loads it: without antialiasing hinted for one-bit output, with it hinted lightly
// where the configuration asks for slight hinting; embedded bitmaps allowed, the autohinter only
// where the configuration asks for it.
int LoadFlagsOf(const FcPattern* pattern) {
  // These values stand where the pattern lacks a property, since a failed FcPatternGet leaves its
  // output alone: such a font is hinted, not autohinted and not antialiased.
  FcBool hinting = FcTrue, autohint = FcFalse, antialias = FcFalse;
  FcPatternGetBool(pattern, FC_HINTING, 0, &hinting);
  FcPatternGetBool(pattern, FC_AUTOHINT, 0, &autohint);
  FcPatternGetBool(pattern, FC_ANTIALIAS, 0, &antialias);
  int style = FC_HINT_FULL;
  FcPatternGetInteger(pattern, FC_HINT_STYLE, 0, &style);
  int flags = FT_LOAD_DEFAULT;
  if (!antialias) {
    flags |= FT_LOAD_TARGET_MONO;
  } else if (style <= FC_HINT_SLIGHT) {
    flags |= FT_LOAD_TARGET_LIGHT;
  }
  // An antialiased pattern with FC_HINT_NONE has also taken the light target above; this flag
  // still turns its hinting off.
  if (!hinting || style == FC_HINT_NONE) flags |= FT_LOAD_NO_HINTING;
  if (autohint) flags |= FT_LOAD_FORCE_AUTOHINT;
  return flags;
}

// The next character of text, moving it on; a byte that starts no character stands for itself
// as a replacement character.
FcChar32 NextCharacter(std::string_view& text) {
  FcChar32 character = 0;
  int length = FcUtf8ToUcs4(reinterpret_cast<const FcChar8*>(text.data()), &character,
                            static_cast<int>(text.size()));
  // A malformed or cut-off sequence gives a length of -1. Stepping over a single byte keeps the
  // caller moving, and a valid character right after the bad byte is still found.
  if (length <= 0) {
    character = 0xFFFD;
    length = 1;
  }
  // The text must hold at least one byte on entry, as removing a prefix from an empty view is
  // undefined.
  text.remove_prefix(static_cast<std::size_t>(length));
  return character;
}

}  // namespace

FcPattern* FreeTypeFaces::Match(FcPattern* pattern) const {
  // Substitution edits a pattern in place, so it works on a copy: the constructor hands the
  // unsubstituted pattern on to the fallback fonts after this call. The match returned is the
  // caller's to destroy.
  FcPattern* substituted = FcPatternDuplicate(pattern);
  FcConfigSubstitute(nullptr, substituted, FcMatchPattern);
  FcDefaultSubstitute(substituted);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, substituted, &result);
  FcPatternDestroy(substituted);
  return match;
}

// On success the face takes over match, and Close destroys it. On a null return match still
// belongs to the caller.
FreeTypeFace* FreeTypeFaces::Open(FcPattern* match) const {
  FcChar8* file = nullptr;
  int index = 0;
  double pixels = 0;
  if (match == nullptr || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch ||
      FcPatternGetDouble(match, FC_PIXEL_SIZE, 0, &pixels) != FcResultMatch) {
    return nullptr;
  }
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FT_Face face = nullptr;
  if (FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &face) != 0) return nullptr;
  // The size as Xft sets it: the pixel size as a character size at 72 dots per inch.
  const auto size = static_cast<FT_F26Dot6>(pixels * 64);
  // The size is in 64ths of a pixel, so 13 pixels become 832; a resolution of 0 means 72 dots per
  // inch, where a point is a pixel. A face of bitmaps alone cannot be scaled and takes its first
  // strike, whatever size was asked for.
  if (FT_IS_SCALABLE(face) ? FT_Set_Char_Size(face, size, size, 0, 0) != 0
                           : face->num_fixed_sizes == 0 || FT_Select_Size(face, 0) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  FcBool antialias = FcFalse;
  FcPatternGetBool(match, FC_ANTIALIAS, 0, &antialias);
  auto* opened = new FreeTypeFace{face, match, nullptr, LoadFlagsOf(match), antialias != FcFalse};
  // The set is borrowed from match and lives as long as it does, so Close does not free it.
  // Without one, Has asks the face's own character map.
  if (FcPatternGetCharSet(match, FC_CHARSET, 0, &opened->charset) != FcResultMatch)
    opened->charset = nullptr;
  return opened;
}

void FreeTypeFaces::Close(FreeTypeFace* face) const {
  FT_Done_Face(face->face);
  FcPatternDestroy(face->pattern);
  delete face;
}

bool FreeTypeFaces::Has(FreeTypeFace* face, FcChar32 character) const {
  return face->charset != nullptr ? FcCharSetHasChar(face->charset, character)
                                  : FT_Get_Char_Index(face->face, character) != 0;
}

unixfont::LineMetrics FreeTypeFaces::Line(FreeTypeFace* face) const {
  // Metrics are in 64ths of a pixel, and the descender is negative below the baseline: an ascender
  // of 700 gives 763 >> 6 = 11, a descender of -130 gives 193 >> 6 = 3.
  const FT_Size_Metrics& size = face->face->size->metrics;
  // The horizontal header's box, rounded outwards as Xft rounds it.
  const unixfont::LineMetrics renderer{static_cast<int>((size.ascender + 63) >> 6),
                                       static_cast<int>((-size.descender + 63) >> 6)};
  return unixfont::LineMetricsOf(face->face, renderer);
}

FreeTypeFont::FreeTypeFont(const FontSpec& request, int weight) {
  if (FT_Init_FreeType(&library_) != 0) throw Exception("cannot start FreeType");
  const FreeTypeFaces faces(library_);
  FcPattern* pattern = unixfont::PatternFor(request);
  // The weight stays in the pattern given to the fallback fonts, so they are asked for it too.
  if (weight >= 0) FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPattern* match = faces.Match(pattern);
  main_ = faces.Open(match);
  // The destructor does not run for a constructor that throws, so everything acquired so far is
  // released here by hand.
  if (main_ == nullptr) {
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FT_Done_FreeType(library_);
    throw Exception("cannot open a font for the requested families");
  }
  line_ = faces.Line(main_);
  fallbacks_ = std::make_unique<unixfont::FallbackFonts<FreeTypeFaces>>(faces, pattern, line_);
  FcPatternDestroy(pattern);
}

FreeTypeFont::~FreeTypeFont() {
  // Faces must be closed while their library exists: the fallback fonts go first, then the main
  // face, then the library.
  fallbacks_.reset();
  FreeTypeFaces(library_).Close(main_);
  FT_Done_FreeType(library_);
}

const Glyph& FreeTypeFont::NextGlyph(std::string_view& utf8) const {
  return GlyphOf(NextCharacter(utf8));
}

std::string FreeTypeFont::FamilyName() const {
  FcChar8* family = nullptr;
  // This is the family fontconfig matched, which may differ from the one requested.
  if (FcPatternGetString(main_->pattern, FC_FAMILY, 0, &family) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(family);
}

// The reference stays valid for the font's lifetime, since nothing is erased from the map and its
// growth does not move elements. A glyph that fails to load is stored too, in its default state,
// and is not tried again.
const Glyph& FreeTypeFont::GlyphOf(FcChar32 character) const {
  auto found = glyphs_.find(character);
  if (found != glyphs_.end()) return found->second;
  FreeTypeFace* face = main_;
  if (!FreeTypeFaces(library_).Has(main_, character)) {
    // When no fallback has the character the main face stays, and its index 0 draws the
    // missing-character glyph.
    if (FreeTypeFace* fallback = fallbacks_->FontFor(character)) face = fallback;
  }
  Glyph glyph;
  const FT_UInt index = FT_Get_Char_Index(face->face, character);
  FT_GlyphSlot slot = face->face->glyph;
  const FT_Render_Mode mode = face->antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  // Embedded bitmaps arrive already rendered; only outlines go through FT_Render_Glyph. The slot
  // is reused by the face's next load, so the pixels are copied out below.
  if (FT_Load_Glyph(face->face, index, face->loadFlags) == 0 &&
      (slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, mode) == 0)) {
    const FT_Bitmap& bitmap = slot->bitmap;
    // Rounds to the nearest pixel: 470 64ths, about 7.3 pixels, give 502 >> 6 = 7.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
      // The pitch is the distance between rows in bytes, padding included, so it cannot be
      // replaced by the width.
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < glyph.width; ++x) {
        unsigned char ink = 0;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // Eight pixels share a byte, the leftmost in the highest bit: x = 10 reads byte 1,
          // shifted right by 5.
          ink = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
        } else {
          // A grey bitmap in a font without antialiasing is cut at half coverage: 127 becomes 0,
          // 128 becomes 255.
          ink = face->antialias ? row[x] : row[x] >= 128 ? 255 : 0;
        }
        glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = ink;
      }
    }
  }
  return glyphs_.emplace(character, std::move(glyph)).first->second;
}

}  // namespace ui::wayland
