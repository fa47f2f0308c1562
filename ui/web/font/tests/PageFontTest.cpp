#include <gtest/gtest.h>

#include "ui/unixfont/tests/GdiLineBoxes.h"
#include "ui/web/font/PageFont.h"

namespace ui::web {
namespace {

// The page's lines are as tall as the desktop's: the boxes Windows gives the original font.
TEST(PageFont, LineBoxesAreThoseWindowsGivesTheOriginal) {
  for (const auto& box : unixfont::testing::kIpaPGothicLineBoxes) {
    SCOPED_TRACE(box.pixels);
    const PageLineBox line = LineBoxAt(box.pixels);
    EXPECT_EQ(line.ascent, box.ascent);
    EXPECT_EQ(line.descent, box.descent);
  }
  EXPECT_EQ(LineBoxAt(0).ascent + LineBoxAt(0).descent, 0);
}

TEST(PageFont, AdvancesAreFoundForItsCharactersAndOnlyThose) {
  ASSERT_GT(PageFontAdvanceCount, 95u);
  for (std::size_t i = 0; i < PageFontAdvanceCount; ++i) {
    if (i > 0) EXPECT_LT(PageFontAdvances[i - 1].character, PageFontAdvances[i].character);
    EXPECT_EQ(AdvanceUnits(PageFontAdvances[i].character), PageFontAdvances[i].units);
    EXPECT_GT(PageFontAdvances[i].units, 0);
  }
  // A proportional font: "i" is narrower than "W".
  EXPECT_LT(AdvanceUnits(U'i'), AdvanceUnits(U'W'));
  EXPECT_EQ(AdvanceUnits(U'\u066b'), -1) << "the original has no Arabic decimal separator";
  EXPECT_EQ(AdvanceUnits(U'\u3042'), -1) << "the program draws no hiragana";
  EXPECT_EQ(AdvanceUnits(U'\x1f'), -1);
}

}  // namespace
}  // namespace ui::web
