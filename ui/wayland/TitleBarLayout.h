// Where the parts of the window's own title bar go at a scale: its height, the minimize and close
// buttons at its right end, and the title, centred where it fits; all in the bar's pixels.
#pragma once

#include "ui/Geometry.h"

namespace ui::wayland {

// GTK 4's header bar on the same desktop: 36 units and a line below them, buttons of 24 units
// with 6 between them and the edge.
constexpr int kTitleBarHeight = 37;
constexpr int kTitleBarButton = 24;
constexpr int kTitleBarSpacing = 6;
// The title's font: 11 points at 96 dpi, bold, antialiased as GTK's.
constexpr int kTitlePixelHeight = 15;

enum class TitleBarPart { None, Title, Minimize, Close };

struct TitleBarLayout {
  int width = 0, height = 0;  // the bar in pixels, the line below included
  int line = 0;               // the line's height
  Rect minimize, close;
  Rect title;  // the room the title is drawn in, clipped to it
  int titleX = 0, titleY = 0;
};

// The bar width pixels wide (the window's width) and height high at the scale (in 120ths), with a
// title textWidth × textHeight pixels.
TitleBarLayout LayOutTitleBar(int width, int height, int scale, int textWidth, int textHeight);

// The part under a pixel of the bar.
TitleBarPart PartAt(const TitleBarLayout& layout, Point at);

// A length in units at the scale, in whole pixels (at least one).
int ScaledLength(int units, int scale);

}  // namespace ui::wayland
