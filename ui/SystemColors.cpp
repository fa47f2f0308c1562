/*
 * Keeps a value for each system colour, the usual one until Read takes the platform's, and swaps
 * it in for the name; Resolve returns fixed colours before any lookup.
 */
#include "ui/SystemColors.h"

namespace ui {

SystemPalette::SystemPalette() {
  for (int i = 1; i < SystemColorCount; ++i)
    values_[i] = DefaultSystemColor(static_cast<SystemColor>(i));
}

void SystemPalette::Read(Platform& platform) {
  for (int i = 1; i < SystemColorCount; ++i)
    values_[i] = platform.SystemColorValue(static_cast<SystemColor>(i));
}

Color SystemPalette::Resolve(Color color) const {
  if (color.system == SystemColor::Fixed) return color;
  const Color value = values_[static_cast<int>(color.system)];
  return {value.r, value.g, value.b};
}

}  // namespace ui
