// Pixel density: layouts are designed at 96 pixels per inch, and every designed length scales
// from there to the density of the screen the window is on.
#pragma once

#include <algorithm>

namespace ui {

constexpr int DesignedPixelsPerInch = 96;

// A designed length at pixelsPerInch, rounded to the nearest pixel (halves away from zero).
constexpr int ScaleToDensity(int designed, int pixelsPerInch) {
  const long long product = static_cast<long long>(designed) * pixelsPerInch;
  const long long half = DesignedPixelsPerInch / 2;
  return static_cast<int>(product >= 0 ? (product + half) / DesignedPixelsPerInch
                                       : (product - half) / DesignedPixelsPerInch);
}

// The designed length of pixels at pixelsPerInch: the inverse of ScaleToDensity.
constexpr int DesignedLength(int pixels, int pixelsPerInch) {
  const long long product = static_cast<long long>(pixels) * DesignedPixelsPerInch;
  const long long half = pixelsPerInch / 2;
  return static_cast<int>(product >= 0 ? (product + half) / pixelsPerInch
                                       : (product - half) / pixelsPerInch);
}

// The width of a line designed one pixel wide: one pixel up to 143 ppi, then wider.
constexpr int LineWidthAt(int pixelsPerInch) {
  return std::max(1, ScaleToDensity(1, pixelsPerInch));
}

}  // namespace ui
