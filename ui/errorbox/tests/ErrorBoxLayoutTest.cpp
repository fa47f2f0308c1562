// Wrapping and placing the error box's text, icon and button, measured with a font whose
// glyphs are all the same width so that every expectation follows from the text.
#include <gtest/gtest.h>

#include "ui/errorbox/ErrorBoxLayout.h"

namespace ui::errorbox {
namespace {

class EvenFont : public Font {
 public:
  static constexpr int kAdvance = 7;
  int TextWidth(std::string_view utf8) const override {
    return kAdvance * static_cast<int>(utf8.size());
  }
  int LineHeight() const override { return 15; }
  std::string FamilyName() const override { return "even"; }
};

std::string Join(const std::vector<std::string>& lines, const std::string& separator) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? separator : "") + lines[i];
  return joined;
}

TEST(ErrorBoxLayoutTest, WrapBreaksBetweenWordsWithinTheWidth) {
  const EvenFont font;
  const std::string sentence = "the square could not be stored because the list is full";
  const int widths[] = {7 * 10, 7 * 20, 7 * 1000};
  for (const int width : widths) {
    const auto lines = WrapText(font, sentence, width);
    EXPECT_EQ(Join(lines, " "), sentence) << width;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(font.TextWidth(lines[i]), width) << lines[i];
      // A line ends only where the next word would not fit on it.
      if (i + 1 < lines.size()) {
        const std::string nextWord = lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(font.TextWidth(lines[i] + " " + nextWord), width) << lines[i];
      }
    }
  }
  EXPECT_EQ(WrapText(font, sentence, 7 * 1000).size(), 1u);
}

TEST(ErrorBoxLayoutTest, LineBreaksAndOverlongWordsAreKept) {
  const EvenFont font;
  const std::vector<std::string> paragraphs{"first line", "", "third"};
  EXPECT_EQ(WrapText(font, Join(paragraphs, "\n"), 400), paragraphs);
  const std::string word(100, 'w');
  EXPECT_EQ(WrapText(font, "a " + word + " b", 70), (std::vector<std::string>{"a", word, "b"}));
}

TEST(ErrorBoxLayoutTest, PartsFitInsideAndDoNotOverlap) {
  const EvenFont font;
  const std::string texts[] = {"x", "Short message.",
                               std::string(40, 'n') + " " + std::string(200, 'm') + " tail words"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const ErrorBoxLayout layout = LayOutErrorBox(font, text);
    const Rect textBox{layout.textAt.x, layout.textAt.y, 0,
                       layout.lineHeight * static_cast<int>(layout.lines.size())};
    int textWidth = 0;
    for (const auto& line : layout.lines) textWidth = std::max(textWidth, font.TextWidth(line));
    const Rect textArea{textBox.left, textBox.top, textWidth, textBox.height};

    EXPECT_EQ(layout.client.left, 0);
    EXPECT_EQ(layout.client.top, 0);
    for (const Rect& part : {layout.icon, textArea, layout.button}) {
      EXPECT_EQ(part.Intersect(layout.client), part);
    }
    EXPECT_EQ(layout.icon.width, 32);
    EXPECT_EQ(layout.icon.height, 32);
    EXPECT_GE(textArea.left, layout.icon.Right());
    EXPECT_GE(layout.button.top, std::max(layout.icon.Bottom(), textArea.Bottom()));
    // The button sits in the bottom right corner with equal margins.
    EXPECT_EQ(layout.client.Right() - layout.button.Right(),
              layout.client.Bottom() - layout.button.Bottom());
    EXPECT_GT(layout.client.Right(), layout.button.Right());
  }
}

TEST(ErrorBoxLayoutTest, MarginsIconAndButtonScaleWithTheDensity) {
  const EvenFont font;  // a font opened at the density would be larger as well
  const std::string text = "Short message.";
  const ErrorBoxLayout designed = LayOutErrorBox(font, text);
  const ErrorBoxLayout doubled = LayOutErrorBox(font, text, 192);
  EXPECT_EQ(doubled.icon, (Rect{2 * designed.icon.left, 2 * designed.icon.top,
                                2 * designed.icon.width, 2 * designed.icon.height}));
  EXPECT_EQ(doubled.button.width, 2 * designed.button.width);
  EXPECT_EQ(doubled.button.height, 2 * designed.button.height);
  EXPECT_EQ(doubled.textAt.x, 2 * designed.textAt.x);
  EXPECT_EQ(doubled.client.Right() - doubled.button.Right(),
            2 * (designed.client.Right() - designed.button.Right()));
  EXPECT_EQ(ErrorBoxFont(192).pixelHeight, 2 * ErrorBoxFont().pixelHeight);
  EXPECT_EQ(ErrorBoxFont(144).pixelHeight, 18);
}

// A compositor that scales a window by a whole number needs its buffer in whole unscaled pixels:
// texts that would give an odd size (or one not divisible by three) are rounded up, and the
// margins round the button stay equal.
TEST(ErrorBoxLayoutTest, AtWholeScalesTheBoxIsWholeUnscaledPixels) {
  const EvenFont font;
  const std::string texts[] = {"Short messages.", "Short message.",
                               "one\ntwo\nthree\nfour\nfive\nsix\nseven"};
  const struct { int pixelsPerInch, unit; } densities[] = {{96, 1}, {192, 2}, {288, 3}};
  for (const auto& density : densities) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::to_string(density.pixelsPerInch) + " dpi: " + text);
      const ErrorBoxLayout layout = LayOutErrorBox(font, text, density.pixelsPerInch);
      EXPECT_EQ(layout.client.width % density.unit, 0);
      EXPECT_EQ(layout.client.height % density.unit, 0);
      const int margin = 12 * density.unit;
      EXPECT_EQ(layout.client.Right() - layout.button.Right(), margin);
      EXPECT_EQ(layout.client.Bottom() - layout.button.Bottom(), margin);
      const int textBottom =
          layout.textAt.y + layout.lineHeight * static_cast<int>(layout.lines.size());
      EXPECT_GE(layout.button.top, std::max(layout.icon.Bottom(), textBottom) + margin);
    }
  }
}

}  // namespace
}  // namespace ui::errorbox
