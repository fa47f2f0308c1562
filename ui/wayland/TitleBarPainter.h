// Draws the window's own title bar into its image: the background, the title in the bar's font,
// and the minimize and close buttons, their round backdrop and their symbols smoothed at the
// edges so that they look the same at every scale.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/wayland/TitleBarLayout.h"
#include "ui/wayland/TitleBarStyle.h"

namespace ui::wayland {

class FreeTypeFont;

struct TitleBarLook {
  TitleBarColors colors;
  TitleBarPart hovered = TitleBarPart::None;
  TitleBarPart pressed = TitleBarPart::None;
};

// pixels holds layout.width × layout.height pixels 0xFFRRGGBB, the scale is in 120ths.
void PaintTitleBar(std::vector<std::uint32_t>& pixels, const TitleBarLayout& layout,
                   const TitleBarLook& look, const FreeTypeFont& font, std::string_view title,
                   int scale);

}  // namespace ui::wayland
