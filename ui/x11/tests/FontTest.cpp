// Opening fonts by family list through fontconfig, and their metrics.
#include "ui/x11/tests/X11TestSupport.h"

namespace ui::x11::testing {
namespace {

using FontTest = X11Test;

TEST_F(FontTest, FamilyListFallsBackInOrder) {
  struct Case {
    std::vector<std::string> families;
    std::string opened;
  };
  const Case cases[] = {
      // The program's list: the first family is not installed here.
      {{"ＭＳ Ｐゴシック", "IPAPGothic", "sans-serif"}, "IPAPGothic"},
      {{"No Such Family Anywhere", "IPAGothic", "IPAPGothic"}, "IPAGothic"},
      {{"IPAPGothic", "IPAGothic"}, "IPAPGothic"},
  };
  for (const Case& c : cases) {
    auto font = platform->OpenFont({c.families, 12, false});
    EXPECT_EQ(font->FamilyName(), c.opened) << "first asked for " << c.families[0];
  }
}

TEST_F(FontTest, MetricsGrowWithTextAndSize) {
  const std::vector<std::string> families{"ＭＳ Ｐゴシック", "IPAPGothic", "sans-serif"};
  auto small = platform->OpenFont({families, 12, false});
  auto large = platform->OpenFont({families, 24, false});

  EXPECT_GE(small->LineHeight(), 12);
  EXPECT_GT(large->LineHeight(), small->LineHeight());
  EXPECT_EQ(small->TextWidth(""), 0);
  std::string text;
  int previous = 0;
  for (int length = 1; length <= 4; ++length) {
    text += "8";
    const int width = small->TextWidth(text);
    EXPECT_GT(width, previous) << text;
    EXPECT_GT(large->TextWidth(text), width) << text;
    previous = width;
  }
  // A proportional font: a digit is wider than a period.
  EXPECT_GT(small->TextWidth("8"), small->TextWidth("."));
}

}  // namespace
}  // namespace ui::x11::testing
