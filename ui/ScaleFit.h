// How a window's pixels meet the logical units of a Wayland compositor or of a page (CSS
// pixels) at a scale given in 120ths, the unit of the fractional scale a compositor asks for (an
// integer scale n is 120 n; a page's device pixel ratio of 1.25 is 150).
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace ui {

constexpr int kScaleUnit = 120;  // one whole scale

struct SurfaceSize {
  int logicalWidth = 0, logicalHeight = 0;  // the compositor's units, or CSS pixels
  int pixelWidth = 0, pixelHeight = 0;      // the buffer, at least the client area asked for
};

// The smallest logical length at least `pixels` long at the scale whose pixel length is whole.
inline int FitLength(int pixels, int scale, int step) {
  const std::int64_t wanted = (static_cast<std::int64_t>(pixels) * kScaleUnit + scale - 1) / scale;
  const std::int64_t logical = (wanted + step - 1) / step * step;
  return static_cast<int>(std::max<std::int64_t>(logical, step));
}

// The smallest logical size that holds width × height pixels and comes to a whole number of
// pixels at the scale, so that every buffer pixel maps to one pixel on the screen, unscaled;
// the buffer is that many pixels, the part beyond the client area padding.
inline SurfaceSize FitToScale(int width, int height, int scale) {
  scale = std::max(1, scale);
  // Logical lengths in multiples of step come to whole pixels: 2 at 1.5, 4 at 1.25, 1 at 2.
  const int step = kScaleUnit / std::gcd(scale, kScaleUnit);
  SurfaceSize size;
  size.logicalWidth = FitLength(std::max(1, width), scale, step);
  size.logicalHeight = FitLength(std::max(1, height), scale, step);
  size.pixelWidth = size.logicalWidth * scale / kScaleUnit;
  size.pixelHeight = size.logicalHeight * scale / kScaleUnit;
  return size;
}

// The density the form is laid out at for the scale: 96 dpi at scale 1.
inline int DotsPerInchAt(int scale) {
  return (96 * scale + kScaleUnit / 2) / kScaleUnit;
}

}  // namespace ui
