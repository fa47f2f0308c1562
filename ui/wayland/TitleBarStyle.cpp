/*
 * Chooses the title bar's colours for a light or dark style and an active or inactive window,
 * using the same integer mix that the painter blends with.
 */
#include "ui/wayland/TitleBarStyle.h"

namespace ui::wayland {

Color Mix(Color a, Color b, int weight) {
  const auto channel = [weight](int x, int y) {
    // Adding 128 rounds to the nearest value: 10 and 13 at weight 128 give 3072 / 256 = 12.
    return static_cast<std::uint8_t>((x * (256 - weight) + y * weight + 128) / 256);
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

TitleBarColors TitleBarColorsFor(bool dark, bool active) {
  TitleBarColors colors =
      dark ? TitleBarColors{{43, 43, 43}, {38, 38, 38}, {7, 7, 7}, {238, 238, 236}}
           : TitleBarColors{{225, 222, 219}, {218, 214, 210}, {191, 184, 177}, {46, 52, 54}};
  if (!active) {
    colors.top = colors.bottom = dark ? Color{36, 36, 36} : Color{246, 245, 244};
    // Must follow the line above, since the text fades halfway to the flat background: in the dark
    // style 238 and 36 give 137.
    colors.text = Mix(colors.text, colors.top, 128);
  }
  return colors;
}

}  // namespace ui::wayland
