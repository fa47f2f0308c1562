#include "ui/wayland/SurfaceScale.h"

#include <algorithm>
#include <numeric>

namespace ui::wayland {
namespace {

// The smallest logical length at least `pixels` long at the scale whose pixel length is whole.
int FitLength(int pixels, int scale, int step) {
  const std::int64_t wanted = (static_cast<std::int64_t>(pixels) * kScaleUnit + scale - 1) / scale;
  const std::int64_t logical = (wanted + step - 1) / step * step;
  return static_cast<int>(std::max<std::int64_t>(logical, step));
}

}  // namespace

SurfaceSize FitToScale(int width, int height, int scale) {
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

int PixelAt(std::int32_t fixedPosition, int scale) {
  const std::int64_t scaled = static_cast<std::int64_t>(fixedPosition) * scale;
  const std::int64_t unit = 256 * kScaleUnit;
  // Division that rounds down for negative positions too (a held button outside the window).
  return static_cast<int>(scaled >= 0 ? scaled / unit : -((-scaled + unit - 1) / unit));
}

int DotsPerInchAt(int scale) {
  return (96 * scale + kScaleUnit / 2) / kScaleUnit;
}

int WholeScaleAbove(int scale) {
  return std::max(1, (scale + kScaleUnit - 1) / kScaleUnit);
}

}  // namespace ui::wayland
