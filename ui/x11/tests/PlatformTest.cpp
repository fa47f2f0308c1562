// What the X11 platform gives beyond windows: the locale's decimal character and the system
// colours, which X11 desktops do not have for programs like this one.
#include <clocale>

#include "ui/x11/tests/GermanLocale.h"
#include "ui/x11/tests/X11TestSupport.h"

namespace ui::x11::testing {
namespace {

using PlatformTest = X11Test;

TEST_F(PlatformTest, TakesTheDecimalCharacterFromTheNumericLocale) {
  ASSERT_TRUE(UseGermanNumbers());
  EXPECT_EQ(platform->DecimalSeparator(), ",");
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(platform->DecimalSeparator(), ".");
}

TEST_F(PlatformTest, SystemColoursKeepTheirUsualValues) {
  for (const Color color : {colors::Window, colors::WindowText, colors::ButtonFace,
                            colors::ButtonText, colors::Highlight, colors::HighlightText}) {
    const Color value = platform->SystemColorValue(color.system);
    EXPECT_EQ(value, color);
    EXPECT_EQ(value.system, SystemColor::Fixed) << "a value is a fixed colour";
  }
}

}  // namespace
}  // namespace ui::x11::testing
