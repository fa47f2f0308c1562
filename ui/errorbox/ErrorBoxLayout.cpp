// Lays out the error box around its text: icon at the top left, text beside it, centred on the
// icon when it is short, the button under both at the right.
#include "ui/errorbox/ErrorBoxLayout.h"

#include <algorithm>

namespace ui::errorbox {
namespace {

constexpr int kDesignMargin = 12;
constexpr int kDesignIconSize = 32;
constexpr int kDesignGap = 12;
constexpr int kDesignWrapWidth = 400;
constexpr int kDesignButtonWidth = 75;
constexpr int kDesignButtonHeight = 23;
constexpr int kDesignMinWidth = 180;  // wide enough for a short caption in the title bar

void WrapParagraph(const Font& font, const std::string& paragraph, int maxWidth,
                   std::vector<std::string>& lines) {
  std::string line;
  std::size_t start = 0;
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    const std::string word = paragraph.substr(start, end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && font.TextWidth(longer) > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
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
    WrapParagraph(font, text.substr(start, end - start), maxWidth, lines);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

FontSpec ErrorBoxFont(int pixelsPerInch) {
  return {{"IPAPGothic", "sans-serif"}, ScaleToDensity(12, pixelsPerInch), false};
}

ErrorBoxLayout LayOutErrorBox(const Font& font, const std::string& text, int pixelsPerInch) {
  const auto scale = [pixelsPerInch](int designed) {
    return ScaleToDensity(designed, pixelsPerInch);
  };
  const int margin = scale(kDesignMargin), iconSize = scale(kDesignIconSize),
            gap = scale(kDesignGap), buttonWidth = scale(kDesignButtonWidth),
            buttonHeight = scale(kDesignButtonHeight), minWidth = scale(kDesignMinWidth);
  ErrorBoxLayout layout;
  layout.lines = WrapText(font, text, scale(kDesignWrapWidth));
  layout.lineHeight = font.LineHeight();
  int textWidth = 0;
  for (const std::string& line : layout.lines)
    textWidth = std::max(textWidth, font.TextWidth(line));
  const int textHeight = layout.lineHeight * static_cast<int>(layout.lines.size());

  layout.icon = {margin, margin, iconSize, iconSize};
  const int textLeft = layout.icon.Right() + gap;
  const int textTop = margin + std::max(0, (iconSize - textHeight) / 2);
  layout.textAt = {textLeft, textTop};

  // At a whole-number scale (192 dpi is 2) the box is a whole number of unscaled pixels, as a
  // compositor that scales windows by that number needs their buffers to be. What rounding
  // adds goes to the right of the text and above the button, so the margins stay equal.
  const int unit = pixelsPerInch % DesignedPixelsPerInch == 0
                       ? std::max(1, pixelsPerInch / DesignedPixelsPerInch)
                       : 1;
  const auto roundUp = [unit](int length) { return (length + unit - 1) / unit * unit; };
  const int contentBottom = std::max(layout.icon.Bottom(), textTop + textHeight);
  const int width = roundUp(std::max(textLeft + textWidth + margin, minWidth));
  const int height = roundUp(contentBottom + gap + buttonHeight + margin);
  layout.button = {width - margin - buttonWidth, height - margin - buttonHeight, buttonWidth,
                   buttonHeight};
  layout.client = {0, 0, width, height};
  return layout;
}

}  // namespace ui::errorbox
