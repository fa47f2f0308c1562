// What the Wayland backend adds to the fitting of a window to a scale (ui/ScaleFit.h): the
// pointer's positions and the cursor's scale.
#pragma once

#include <cstdint>

#include "ui/ScaleFit.h"

namespace ui::wayland {

// A position in logical units as the compositor sends it (wl_fixed_t, 1/256 of a unit): the
// buffer pixel under it, rounded down, also left of and above the surface.
int PixelAt(std::int32_t fixedPosition, int scale);

// The integer scale above a fractional one: the scale of a buffer drawn for an integer scale
// (a cursor image), which the compositor shrinks to the fraction.
int WholeScaleAbove(int scale);

}  // namespace ui::wayland
