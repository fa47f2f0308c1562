/*
 * Pins FormatSeconds to exact texts: one table covers rounding, dropped zeros and the switch to
 * exponent form, the other the separator passed in.
 */
#include <gtest/gtest.h>

#include "search/SecondsFormat.h"

namespace veltrum {
namespace {

// 9999499 keeps 9999 because only the fifth digit decides, while 9999500 carries through all four
// nines to 1000, which raises the power to 4 and gives 1E4.
TEST(SecondsFormat, FourSignificantDigitsHalvesUp) {
  const struct {
    std::uint64_t milliseconds;
    const char* text;
  } cases[] = {
      {0, "0"},
      {1, "0.001"},
      {10, "0.01"},
      {250, "0.25"},
      {1000, "1"},
      {1234, "1.234"},
      {2000, "2"},
      {10005, "10.01"},
      {10004, "10"},
      {12345, "12.35"},
      {99995, "100"},
      {999950, "1000"},
      {999949, "999.9"},
      {9999499, "9999"},
      {9999500, "1E4"},
      {12345678, "1.235E4"},
      {10000000, "1E4"},
      {99995000, "1E5"},
      {123456789, "1.235E5"},
      {1200000000, "1.2E6"},
      {18446744073709551615u, "1.845E16"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatSeconds(c.milliseconds, "."), c.text) << c.milliseconds;
}

// A whole result has no separator, so 2000 gives 2 whatever string is passed.
TEST(SecondsFormat, UsesTheGivenSeparator) {
  const struct {
    std::uint64_t milliseconds;
    const char* separator;
    const char* text;
  } cases[] = {
      {250, ",", "0,25"},
      {12345678, ",", "1,235E4"},
      {2000, ",", "2"},
      {250, "\xD9\xAB",
       "0\xD9\xAB"
       "25"},  // the Arabic decimal separator, two bytes in UTF-8
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatSeconds(c.milliseconds, c.separator), c.text) << c.milliseconds;
}

}  // namespace
}  // namespace veltrum
