// Opening fonts by family list through fontconfig, and their metrics.
#include "ui/x11/tests/X11TestSupport.h"
// The backend's font headers include X's, whose macros GoogleTest must come before.
#include "ui/unixfont/tests/GdiLineBoxes.h"
#include "ui/x11/X11Font.h"
#include "ui/x11/XftFaces.h"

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

const std::vector<std::string> kFormFamilies{"ＭＳ Ｐゴシック", "IPAPGothic", "sans-serif"};

const X11Font& AsX11(const std::unique_ptr<Font>& font) {
  return dynamic_cast<const X11Font&>(*font);
}

// The line box is the one Windows' GDI gives the same font at the same character height: the
// OS/2 table's Windows ascent and descent scaled and rounded. The numbers are what Wine's GDI
// reports for IPAPGothic (GetTextMetrics: tmAscent, tmDescent) at these heights.
TEST_F(FontTest, TheLineBoxIsTheOneWindowsGivesTheFont) {
  for (const auto& c : unixfont::testing::kIpaPGothicLineBoxes) {
    SCOPED_TRACE(c.pixels);
    auto font = platform->OpenFont({kFormFamilies, c.pixels, false});
    ASSERT_EQ(font->FamilyName(), "IPAPGothic");
    LineMetricsSource source = LineMetricsSource::Renderer;
    EXPECT_EQ(LineMetricsOf(AsX11(font).Handle(), &source), (LineMetrics{c.ascent, c.descent}));
    EXPECT_EQ(source, LineMetricsSource::WindowsMetrics);
    EXPECT_EQ(AsX11(font).Ascent(), c.ascent);
    EXPECT_EQ(font->LineHeight(), c.ascent + c.descent);
  }
}

// At the designed size (96 dpi) the box is the one Xft gave, so nothing there moves.
TEST_F(FontTest, AtTheDesignedSizeTheLineBoxIsXftsOwn) {
  auto font = platform->OpenFont({kFormFamilies, 12, false});
  const XftFont* xft = AsX11(font).Handle();
  EXPECT_EQ(AsX11(font).Line(), (LineMetrics{xft->ascent, xft->descent}));
}

// Every printable ASCII character, the texts the window shows, has its ink inside the line box
// at every pixel size from 6 to 60. Xft's own box (from the horizontal header) does not hold
// the descenders from 13 pixels on.
TEST_F(FontTest, TheLineBoxHoldsTheInkOfEveryAsciiCharacterAtEverySize) {
  auto window = ShowWindow(SampleRequest());
  Display* display = XDisplayOf(*window);
  for (int pixels = 6; pixels <= 60; ++pixels) {
    SCOPED_TRACE(pixels);
    auto font = platform->OpenFont({kFormFamilies, pixels, false});
    const LineMetrics line = AsX11(font).Line();
    for (FcChar8 c = ' '; c < 127; ++c) {
      XGlyphInfo ink{};
      XftTextExtents8(display, AsX11(font).Handle(), &c, 1, &ink);
      if (ink.height == 0) continue;
      EXPECT_LE(ink.y, line.ascent) << "above the line box: " << c;
      EXPECT_LE(ink.height - ink.y, line.descent) << "below the line box: " << c;
    }
  }
}

// A fallback font shares the main font's baseline and fits in its line box: DejaVu Sans, which
// draws U+066B here, declares a deeper descent than IPAPGothic, so it is drawn a little smaller
// rather than reaching out of the box that the text was measured in.
TEST_F(FontTest, FallbackFontsFitInTheLineBox) {
  for (int pixels : {12, 15, 18, 24, 30, 36}) {
    SCOPED_TRACE(pixels);
    auto font = platform->OpenFont({kFormFamilies, pixels, false});
    std::vector<XftGlyphFontSpec> glyphs;
    const std::string text =
        "0\xd9\xab"
        "25";  // 0, U+066B, 2, 5
    const int width = AsX11(font).Layout(text, 0, 0, &glyphs);
    ASSERT_EQ(glyphs.size(), 4u);
    XftFont* fallback = glyphs[1].font;
    ASSERT_NE(fallback, AsX11(font).Handle()) << "the test needs a character the font lacks";
    EXPECT_EQ(glyphs[2].font, AsX11(font).Handle());
    const LineMetrics line = AsX11(font).Line();
    EXPECT_TRUE(line.Holds(LineMetricsOf(fallback)))
        << LineMetricsOf(fallback).ascent << "/" << LineMetricsOf(fallback).descent << " in "
        << line.ascent << "/" << line.descent;
    // Measuring and drawing take the same fonts.
    EXPECT_EQ(font->TextWidth(text), width);
    double size = 0;
    FcPatternGetDouble(fallback->pattern, FC_PIXEL_SIZE, 0, &size);
    EXPECT_LE(size, pixels);
    EXPECT_GE(size, pixels * 3 / 4) << "shrunk no further than needed";
  }
}

}  // namespace
}  // namespace ui::x11::testing
