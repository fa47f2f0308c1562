// Where the parts of the error box go: the stop icon, the wrapped text and the OK button, and
// the client size that holds them.
#pragma once

#include <string>
#include <vector>

#include "ui/Density.h"
#include "ui/Platform.h"

namespace ui::errorbox {

struct ErrorBoxLayout {
  Rect client;  // at 0, 0
  Rect icon;
  Point textAt;  // top left of the first line
  std::vector<std::string> lines;
  int lineHeight = 0;
  Rect button;
};

// Breaks text at its line breaks, and between words so that no line is wider than maxWidth
// unless a single word is.
std::vector<std::string> WrapText(const Font& font, const std::string& text, int maxWidth);

// The font the box writes its text and button caption in, at the desktop's density.
FontSpec ErrorBoxFont(int pixelsPerInch = DesignedPixelsPerInch);

// Margins, icon, wrap width and button are designed at 96 pixels per inch and scale.
ErrorBoxLayout LayOutErrorBox(const Font& font, const std::string& text,
                              int pixelsPerInch = DesignedPixelsPerInch);

}  // namespace ui::errorbox
