// Offsets of the screen reader's Text interface: characters, not UTF-8 bytes, and the words and
// lines around an offset of a one-line text.
#include <gtest/gtest.h>

#include <climits>

#include "ui/atspi/TextUnits.h"

namespace ui::atspi {
namespace {

// "ＭＳ Ｐゴシック": three bytes per character.
const std::string kWide = "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4";

TEST(TextUnits, CountAndCutByCharacters) {
  EXPECT_EQ(CharacterCount(""), 0);
  EXPECT_EQ(CharacterCount("Found 880 magic squares"), 23);
  EXPECT_EQ(CharacterCount(kWide), 5);
  EXPECT_EQ(Substring(kWide, 3, -1), "\xEF\xBC\xB0\xE3\x82\xB4");
  EXPECT_EQ(Substring(kWide, 1, 3), "\xEF\xBC\xB3 ");
  EXPECT_EQ(Substring("N= 880", -5, 100), "N= 880");  // clamped to the text
  EXPECT_EQ(Substring("N= 880", 4, 2), "");
  EXPECT_EQ(CharacterAt(kWide, 0), 0xFF2Du);
  EXPECT_EQ(CharacterAt(kWide, 4), 0x30B4u);
  EXPECT_EQ(CharacterAt("N=", 2), 0u);
  EXPECT_EQ(CharacterAt("N=", -1), 0u);
}

TEST(TextUnits, WordsAndLinesAroundAnOffset) {
  const std::string text = "Found 880 magic squares";
  const struct {
    int offset;
    std::uint32_t unit;
    bool granularity;  // StringAtOffset rather than TextAtOffset
    const char* expected;
    int start, end;
  } cases[] = {
      {7, 1, true, "880", 6, 9},                       // the word at the offset
      {5, 1, true, "880", 6, 9},                       // on a blank: the next word
      {23, 1, true, "squares", 16, 23},                // at the end: the last word
      {7, 0, true, "8", 7, 8},                         // a character
      {7, 3, true, "Found 880 magic squares", 0, 23},  // the line
      {7, 1, false, "880 ", 6, 10},  // from a word's start to the next word's start
      {0, 1, false, "Found ", 0, 6},
      {20, 1, false, "squares", 16, 23},
      {7, 2, false, " 880", 5, 9},  // from a word's end to the next word's end
      {2, 2, false, "Found", 0, 5},
      {7, 5, false, "Found 880 magic squares", 0, 23},
      {30, 1, false, "", 0, 0},  // beyond the text
  };
  for (const auto& c : cases) {
    const TextRange range = c.granularity ? StringAtOffset(text, c.offset, c.unit)
                                          : TextAtOffset(text, c.offset, c.unit);
    EXPECT_EQ(range.text, c.expected) << c.offset << " " << c.unit << " " << c.granularity;
    EXPECT_EQ(range.start, c.start) << c.offset << " " << c.unit;
    EXPECT_EQ(range.end, c.end) << c.offset << " " << c.unit;
  }
  const TextRange wide = StringAtOffset(kWide, 4, 1);
  EXPECT_EQ(wide.text, "\xEF\xBC\xB0\xE3\x82\xB4");
  EXPECT_EQ(wide.start, 3);
  EXPECT_EQ(wide.end, 5);
}

// Any int may come from a client: outside the text there is no character and no unit, and
// nothing overflows on the way (the sanitizer build runs this too).
TEST(TextUnits, OffsetsAtTheExtremesOfInt) {
  const std::string text = "N= 880";  // the last character is at 5
  const struct {
    int offset;
    std::uint32_t character;
  } cases[] = {{INT_MIN, 0}, {-5, 0}, {-2, 0}, {-1, 0}, {0, 'N'}, {5, '0'}, {6, 0}, {INT_MAX, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(CharacterAt(text, c.offset), c.character);
    for (std::uint32_t unit = 0; unit <= 3; ++unit) {
      if (c.offset >= 0 && c.offset <= 6) continue;
      for (const TextRange& range :
           {StringAtOffset(text, c.offset, unit), TextAtOffset(text, c.offset, unit)}) {
        EXPECT_EQ(range.text, "") << unit;
        EXPECT_EQ(range.start, 0) << unit;
        EXPECT_EQ(range.end, 0) << unit;
      }
    }
  }
  EXPECT_EQ(Substring(text, INT_MIN, INT_MAX), text);
  EXPECT_EQ(Substring(text, INT_MAX, INT_MAX), "");
  EXPECT_EQ(Substring(text, 5, INT_MIN), "0");  // a negative end: to the end of the text
}

}  // namespace
}  // namespace ui::atspi
