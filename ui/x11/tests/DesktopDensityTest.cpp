// Reading the desktop's density from the root window's resources, as desktops write them.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "ui/x11/DesktopDensity.h"
#include "ui/x11/tests/GermanLocale.h"

namespace ui::x11 {
namespace {

// Values are rounded to the nearest whole number, so 144.4 and 143.5 both give 144, and held
// within bounds: 12 becomes 24 and 1e12 becomes 960. Zero, negative, NaN and non-numeric values
// count as missing and give 96.
TEST(DesktopDensity, XftDpiFromTheResourcesOr96) {
  const struct {
    const char* resources;
    int pixelsPerInch;
  } cases[] = {
      {"", 96},
      {"Xft.antialias:\t1\nXft.hinting:\t1\n", 96},
      {"Xft.dpi:\t192\n", 192},
      {"Xft.antialias: 1\nXft.dpi: 120\nXcursor.size: 24\n", 120},
      {"Xft.dpi: 144.4", 144},
      {"Xft.dpi: 143.5", 144},
      {"Xft.dpi:\t96\nXft.dpi:\t168\n", 168},  // the last one counts
      {"Xft.dpi: 0\n", 96},
      {"Xft.dpi: -120\n", 96},
      {"Xft.dpi: large\n", 96},
      {"Xft.dpi: nan\n", 96},
      {"Xft.dpi: 12\n", 24},
      {"Xft.dpi: 1e12\n", 960},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PixelsPerInchFromResources(c.resources), c.pixelsPerInch) << c.resources;
}

TEST(DesktopDensity, AFullStopIsTheDecimalCharacterInEveryLocale) {
  // Copied into a string because a later setlocale call may overwrite the buffer it returned.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_TRUE(testing::UseGermanNumbers());
  // The fraction decides the result: a parser expecting a comma would stop after 143, while
  // reading 143.6 rounds to 144.
  const int pixelsPerInch = PixelsPerInchFromResources("Xft.dpi: 143.6\n");
  std::setlocale(LC_NUMERIC, previous.c_str());
  EXPECT_EQ(pixelsPerInch, 144);
}

}  // namespace
}  // namespace ui::x11
