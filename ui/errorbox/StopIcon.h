// The error box's stop icon, rasterised here rather than by the display server, so that every
// backend shows the same pixels at every density: a red disc with a darker rim and a white cross
// of two strokes with round ends.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Platform.h"

namespace ui::errorbox {

enum class IconInk : std::uint8_t { None, Rim, Disc, Cross };

// The icon's pixels in a square of size pixels, rows from the top; a pixel belongs to a shape
// when its centre lies inside it.
std::vector<IconInk> StopIconInks(int size, int pixelsPerInch);

// Paints the icon into icon (a square) as runs of one colour per row.
void PaintStopIcon(Canvas& canvas, const Rect& icon, int pixelsPerInch);

}  // namespace ui::errorbox
