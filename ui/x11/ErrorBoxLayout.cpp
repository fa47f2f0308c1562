// Lays out the error box around its text: icon at the top left, text beside it, centred on the
// icon when it is short, the button under both at the right.
#include "ui/x11/ErrorBoxLayout.h"

#include <algorithm>

namespace ui::x11 {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kGap = 12;
constexpr int kWrapWidth = 400;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMinWidth = 180;  // wide enough for a short caption in the title bar

// Breaks greedily at single spaces and appends at least one line, so an empty paragraph stays
// visible as a blank line.
void WrapParagraph(const Font& font, const std::string& paragraph, int maxWidth,
                   std::vector<std::string>& lines) {
  std::string line;
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    const std::string word = paragraph.substr(start, end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    // An empty line takes its word unmeasured, so a word wider than maxWidth gets a line to
    // itself, uncut.
    if (!line.empty() && font.TextWidth(longer) > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    // Moves past the size after the last word, which ends the loop.
    start = end + 1;
  }
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> WrapText(const Font& font, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    // Without a further newline, end is npos and the oversized count makes substr stop at the end
    // of the text.
    WrapParagraph(font, text.substr(start, end - start), maxWidth, lines);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

FontSpec ErrorBoxFont() {
  return {{"IPAPGothic", "sans-serif"}, 12, false};
}

ErrorBoxLayout LayOutErrorBox(const Font& font, const std::string& text) {
  ErrorBoxLayout layout;
  layout.lines = WrapText(font, text, kWrapWidth);
  layout.lineHeight = font.LineHeight();
  int textWidth = 0;
  for (const std::string& line : layout.lines)
    textWidth = std::max(textWidth, font.TextWidth(line));
  const int textHeight = layout.lineHeight * static_cast<int>(layout.lines.size());

  layout.icon = {kMargin, kMargin, kIconSize, kIconSize};
  const int textLeft = layout.icon.Right() + kGap;
  const int textTop = kMargin + std::max(0, (kIconSize - textHeight) / 2);
  layout.textAt = {textLeft, textTop};

  const int contentBottom = std::max(layout.icon.Bottom(), textTop + textHeight);
  // Uses the measured width rather than kWrapWidth, so the box shrinks to short text and grows for
  // an unbreakable word. Text 50 wide needs 56 + 50 + 12 = 118 and gets 180.
  const int width = std::max(textLeft + textWidth + kMargin, kMinWidth);
  const int buttonTop = contentBottom + kGap;
  layout.button = {width - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight};
  layout.client = {0, 0, width, layout.button.Bottom() + kMargin};
  return layout;
}

}  // namespace ui::x11
