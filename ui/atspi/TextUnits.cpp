/*
 * Turns character offsets into pieces of a UTF-8 line by first listing the byte where each
 * character starts, then working on indexes into that list. The unit lookups widen an offset to a
 * character, a word or the whole line, and cut the result out with the same substring routine that
 * clients' ranges use. Nothing is cached: each call scans the text again, so the functions share
 * no state and can be called in any order.
 */
#include "ui/atspi/TextUnits.h"

#include <algorithm>
#include <vector>

#include "ui/ClientNumbers.h"

namespace ui::atspi {
namespace {

// The byte offset where each character starts, and one past the end.
std::vector<std::size_t> CharacterStarts(std::string_view utf8) {
  // A byte of the form 10xxxxxx continues a character; any other byte starts one.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < utf8.size(); ++i)
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) starts.push_back(i);
  // The extra entry makes starts[count] valid as an end position, and an empty text gives {0},
  // hence a count of 0.
  starts.push_back(utf8.size());
  return starts;
}

// The offset must be below the character count: the list's last entry is the text's size, where
// there is no byte to read. Callers test for that first.
bool IsBlank(std::string_view utf8, const std::vector<std::size_t>& starts, int offset) {
  const char c = utf8[starts[static_cast<std::size_t>(offset)]];
  return c == ' ' || c == '\t';
}

// The numbers are reported as given, while Substring clamps only the text, so callers must pass
// bounds already inside the line.
TextRange Range(std::string_view utf8, int start, int end) {
  return {Substring(utf8, start, end), start, end};
}

}  // namespace

int CharacterCount(std::string_view utf8) {
  return static_cast<int>(CharacterStarts(utf8).size()) - 1;
}

std::string Substring(std::string_view utf8, int start, int end) {
  const std::vector<std::size_t> starts = CharacterStarts(utf8);
  const int count = static_cast<int>(starts.size()) - 1;
  // For starts {0, 3, 6, 7, 10, 13}, the range 1 to 3 cuts bytes 3 up to 7.
  if (end < 0 || end > count) end = count;
  start = std::clamp(start, 0, count);
  if (start >= end) return {};
  const std::size_t from = starts[static_cast<std::size_t>(start)];
  return std::string(utf8.substr(from, starts[static_cast<std::size_t>(end)] - from));
}

std::uint32_t CharacterAt(std::string_view utf8, int offset) {
  if (!IsCharacterOffset(offset, CharacterCount(utf8))) return 0;
  const std::string character = Substring(utf8, offset, offset + 1);
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(character[i]));
  };
  // The lead byte tells how many continuation bytes follow, each adding six bits. EF BC AD gives
  // 0xF, then 0x3FC, then 0xFF2D.
  const std::uint32_t lead = byte(0);
  int more = 0;
  std::uint32_t code = lead;
  if (lead >= 0xF0) {
    more = 3;
    code = lead & 0x07;
  } else if (lead >= 0xE0) {
    more = 2;
    code = lead & 0x0F;
  } else if (lead >= 0xC0) {
    more = 1;
    code = lead & 0x1F;
  }
  // The size test keeps a character cut short at the end of the text from being read past its last
  // byte.
  for (int i = 1; i <= more && static_cast<std::size_t>(i) < character.size(); ++i)
    code = (code << 6) | (byte(static_cast<std::size_t>(i)) & 0x3F);
  return code;
}

TextRange StringAtOffset(std::string_view utf8, int offset, std::uint32_t granularity) {
  const std::vector<std::size_t> starts = CharacterStarts(utf8);
  const int count = static_cast<int>(starts.size()) - 1;
  if (offset < 0 || offset > count) return {};
  if (granularity == 0) return Range(utf8, offset, std::min(offset + 1, count));
  if (granularity >= 2) return Range(utf8, 0, count);
  // A word: the run of non-blanks at offset, or the next one when offset is on a blank.
  int start = offset;
  // At offset count the first test fails, so the walk goes back to the last word. On trailing
  // blanks start runs to count and the range is empty there.
  if (start < count && IsBlank(utf8, starts, start)) {
    while (start < count && IsBlank(utf8, starts, start)) ++start;
  } else {
    while (start > 0 && !IsBlank(utf8, starts, start - 1)) --start;
  }
  int end = start;
  while (end < count && !IsBlank(utf8, starts, end)) ++end;
  return Range(utf8, start, end);
}

TextRange TextAtOffset(std::string_view utf8, int offset, std::uint32_t boundary) {
  const std::vector<std::size_t> starts = CharacterStarts(utf8);
  const int count = static_cast<int>(starts.size()) - 1;
  if (offset < 0 || offset > count) return {};
  if (boundary == 0) return Range(utf8, offset, std::min(offset + 1, count));
  if (boundary >= 3) return Range(utf8, 0, count);
  // Word boundaries: where a word starts (1) or where one ends (2); the range runs from the last
  // boundary at or before offset to the first one after it.
  const auto isBoundary = [&](int p) {
    // The outside of the text counts as blank at both ends, and these tests also keep IsBlank from
    // being asked about -1 or count.
    const bool blankBefore = p == 0 || IsBlank(utf8, starts, p - 1);
    const bool blankAt = p == count || IsBlank(utf8, starts, p);
    return boundary == 1 ? p < count && blankBefore && !blankAt : p > 0 && !blankBefore && blankAt;
  };
  int start = offset;
  while (start > 0 && !isBoundary(start)) --start;
  // At offset count this is count + 1, which the final min brings back. From offset 7 in "Found
  // 880 magic squares", boundary 1 gives [6, 10) and boundary 2 gives [5, 9).
  int end = offset + 1;
  while (end < count && !isBoundary(end)) ++end;
  return Range(utf8, start, std::min(end, count));
}

}  // namespace ui::atspi
