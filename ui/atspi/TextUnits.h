// A one-line text as AT-SPI2's Text interface sees it: offsets count characters (code points),
// not UTF-8 bytes, and a screen reader asks for characters, words and lines around an offset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ui::atspi {

int CharacterCount(std::string_view utf8);
// The characters from start to end (end -1: to the end of the text), clamped to the text.
std::string Substring(std::string_view utf8, int start, int end);
// The code point at offset, or 0 outside the text.
std::uint32_t CharacterAt(std::string_view utf8, int offset);

// A range of characters: [start, end).
struct TextRange {
  std::string text;
  int start = 0;
  int end = 0;
};

// What GetStringAtOffset gives: granularity 0 a character, 1 a word, 2 and more (sentence,
// line, paragraph) the whole one-line text.
TextRange StringAtOffset(std::string_view utf8, int offset, std::uint32_t granularity);
// What GetTextAtOffset gives for an AT-SPI2 boundary type: 0 a character, 1 and 2 a word with
// the blanks after (word start) or before (word end) it, 3 and more the whole text.
TextRange TextAtOffset(std::string_view utf8, int offset, std::uint32_t boundary);

}  // namespace ui::atspi
