// How a window's pixels meet the compositor's logical units at a scale given in 120ths, the unit
// of the fractional scale a compositor asks for (an integer scale n is 120 n).
#pragma once

#include <cstdint>

namespace ui::wayland {

constexpr int kScaleUnit = 120;  // one whole scale, in the compositor's unit

struct SurfaceSize {
  int logicalWidth = 0, logicalHeight = 0;  // the compositor's units
  int pixelWidth = 0, pixelHeight = 0;      // the buffer, at least the client area asked for
};

// The smallest logical size that holds width × height pixels and comes to a whole number of
// pixels at the scale, so that the compositor maps every buffer pixel to one pixel on the
// screen, unscaled; the buffer is that many pixels, the part beyond the client area padding.
SurfaceSize FitToScale(int width, int height, int scale);

// A position in logical units as the compositor sends it (wl_fixed_t, 1/256 of a unit): the
// buffer pixel under it, rounded down, also left of and above the surface.
int PixelAt(std::int32_t fixedPosition, int scale);

// The density the form is laid out at for the scale: 96 dpi at scale 1.
int DotsPerInchAt(int scale);

// The integer scale above a fractional one: the scale of a buffer drawn for an integer scale
// (a cursor image), which the compositor shrinks to the fraction.
int WholeScaleAbove(int scale);

}  // namespace ui::wayland
