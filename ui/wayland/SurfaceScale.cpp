#include "ui/wayland/SurfaceScale.h"

#include <algorithm>

namespace ui::wayland {

int PixelAt(std::int32_t fixedPosition, int scale) {
  const std::int64_t scaled = static_cast<std::int64_t>(fixedPosition) * scale;
  const std::int64_t unit = 256 * kScaleUnit;
  // Division that rounds down for negative positions too (a held button outside the window).
  return static_cast<int>(scaled >= 0 ? scaled / unit : -((-scaled + unit - 1) / unit));
}

int WholeScaleAbove(int scale) {
  return std::max(1, (scale + kScaleUnit - 1) / kScaleUnit);
}

}  // namespace ui::wayland
