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

// The ink of a text drawn at the left of an otherwise white window, as a row of 0s and 1s per
// pixel row; empty rows and columns around it are kept, so equal ink means equal placement.
std::string InkOf(NativeWindow& window, const Font& font, std::string_view text,
                  const std::vector<int>& pieceAt = {}) {
  const Rect area{0, 0, 60, 20};
  window.BeginPaint(area).FillRect(area, colors::Window);
  Canvas& canvas = window.BeginPaint(area);
  if (pieceAt.empty()) {
    canvas.DrawText(font, 4, 2, text, colors::WindowText);
  } else {
    // One character per piece, each at its own position.
    std::size_t at = 0;
    for (int x : pieceAt) {
      std::size_t length = 1;
      while (at + length < text.size() && (text[at + length] & 0xC0) == 0x80) ++length;
      canvas.DrawText(font, 4 + x, 2, text.substr(at, length), colors::WindowText);
      at += length;
    }
  }
  window.EndPaint();
  ScreenPixels pixels(XDisplayOf(window), XWindowOf(window), area);
  std::string ink;
  for (int y = area.top; y < area.Bottom(); ++y) {
    for (int x = area.left; x < area.Right(); ++x)
      ink += pixels.At(x, y) == colors::Window ? '0' : '1';
    ink += '\n';
  }
  return ink;
}

// A character the font lacks (the Arabic decimal separator, U+066B) is drawn and measured with a
// fallback font that has it, not as the font's missing-glyph box.
TEST_F(FontTest, ACharacterTheFontLacksComesFromAFallbackFont) {
  auto font = platform->OpenFont({{"ＭＳ Ｐゴシック", "IPAPGothic", "sans-serif"}, 12, false});
  auto window = ShowWindow(SampleRequest());
  Display* display = XDisplayOf(*window);
  XftFont* main = XftFontOpenName(display, DefaultScreen(display),
                                  (font->FamilyName() + ":pixelsize=12").c_str());
  ASSERT_NE(main, nullptr);
  const bool mainHasSeparator = XftCharExists(display, main, 0x066B);
  XftFontClose(display, main);
  const std::string separator = "\xd9\xab";        // U+066B
  const std::string nowhere = "\xf4\x8f\xbf\xbd";  // U+10FFFD, in no font: the box
  ASSERT_FALSE(mainHasSeparator) << "the test needs a font without U+066B";

  const std::string separatorInk = InkOf(*window, *font, separator);
  const std::string boxInk = InkOf(*window, *font, nowhere);
  EXPECT_NE(separatorInk.find('1'), std::string::npos) << "nothing was drawn";
  EXPECT_NE(separatorInk, boxInk) << "the separator was drawn as the missing-glyph box";
  EXPECT_NE(font->TextWidth(separator), font->TextWidth(nowhere));

  // Measuring agrees with drawing: the number drawn whole puts its ink exactly where the
  // characters drawn one by one at their measured offsets put it.
  const std::string number = "0" + separator + "25";
  const int zero = font->TextWidth("0");
  const int throughSeparator = zero + font->TextWidth(separator);
  EXPECT_EQ(font->TextWidth(number), throughSeparator + font->TextWidth("25"));
  EXPECT_EQ(InkOf(*window, *font, number),
            InkOf(*window, *font, number,
                  {0, zero, throughSeparator, throughSeparator + font->TextWidth("2")}));
}

}  // namespace
}  // namespace ui::x11::testing
