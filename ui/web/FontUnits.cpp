/*
 * Scales a font's Windows ascent and descent to whole pixels in fixed-point steps, and separately
 * decodes UTF-8 one character at a time from the front of a view.
 */
#include "ui/web/FontUnits.h"

namespace ui::web {
namespace {

// FreeType's fixed-point scaling, so that the numbers are the desktop's to the pixel.
long DivFix(long a, long b) {
  return static_cast<long>(((static_cast<long long>(a) << 16) + b / 2) / b);
}
long MulFix(long a, long b) {
  return static_cast<long>((static_cast<long long>(a) * b + 0x8000) >> 16);
}
int Pixels(long units, long yScale) {
  return static_cast<int>((MulFix(units, yScale) + 32) >> 6);
}

}  // namespace

WindowsLineBox ScaleLineBox(long winAscent, long winDescent, long unitsPerEm, int pixelHeight) {
  if (unitsPerEm <= 0) return {pixelHeight, 0};
  // The height times 64 is in sixty-fourths of a pixel, so Pixels ends by rounding those off: at
  // 16 pixels and 2048 units per em yScale is 32768, and an ascent of 1802 becomes 901
  // sixty-fourths, then 14 pixels.
  const long yScale = DivFix(static_cast<long>(pixelHeight) * 64, unitsPerEm);
  return {Pixels(winAscent, yScale), Pixels(winDescent, yScale)};
}

// text must not be empty, since its first byte is read without a check.
std::uint32_t NextCharacter(std::string_view& text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  std::size_t length = first < 0x80    ? 1
                       : first >= 0xF0 ? 4
                       : first >= 0xE0 ? 3
                       : first >= 0xC0 ? 2
                                       : 0;
  std::uint32_t character = length == 1 ? first : first & (0x7Fu >> length);
  for (std::size_t i = 1; length > 1 && i < length; ++i) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
      length = 0;
      break;
    }
    character = character << 6 | (byte(i) & 0x3Fu);
  }
  if (length == 0) {
    text.remove_prefix(1);
    return 0xFFFD;
  }
  text.remove_prefix(length);
  return character;
}

}  // namespace ui::web
