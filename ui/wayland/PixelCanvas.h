// The Wayland window's canvas: 32-bit pixels 0xFFRRGGBB (opaque, so that whoever reads the
// compositor's output as ARGB sees the colours), its glyphs FreeType's, blended by their coverage
// (whole pixels without antialiasing).
#pragma once

#include <cstdint>
#include <vector>

#include "ui/pixelcanvas/PixelCanvas.h"

namespace ui::wayland {

constexpr std::uint32_t PixelOf(Color color) {
  return 0xFF000000u | static_cast<std::uint32_t>(color.r) << 16 |
         static_cast<std::uint32_t>(color.g) << 8 | color.b;
}

using pixelcanvas::BlendPixel;

class PixelCanvas : public pixelcanvas::PixelCanvas {
 public:
  PixelCanvas(std::vector<std::uint32_t>& pixels, const int& width)
      : pixelcanvas::PixelCanvas(pixels, width, [](Color c) { return PixelOf(c); }) {}
};

}  // namespace ui::wayland
