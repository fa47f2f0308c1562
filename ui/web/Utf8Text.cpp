/*
 * Decodes UTF-8 from the front of a non-empty view, which each call shortens.
 */
#include "ui/web/Utf8Text.h"

namespace ui::web {
std::uint32_t NextCharacter(std::string_view& text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  std::size_t length = first < 0x80    ? 1
                       : first >= 0xF0 ? 4
                       : first >= 0xE0 ? 3
                       : first >= 0xC0 ? 2
                                       : 0;
  // The mask strips the length bits: C3 A9 has length 2 and mask 0x1F, leaving 3, which the loop
  // turns into 0xE9.
  std::uint32_t character = length == 1 ? first : first & (0x7Fu >> length);
  for (std::size_t i = 1; length > 1 && i < length; ++i) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
      length = 0;
      break;
    }
    character = character << 6 | (byte(i) & 0x3Fu);
  }
  if (length == 0) {
    // Only one byte goes, so the next call reads the following ones afresh.
    text.remove_prefix(1);
    return 0xFFFD;
  }
  text.remove_prefix(length);
  return character;
}

}  // namespace ui::web
