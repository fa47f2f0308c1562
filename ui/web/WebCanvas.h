// The page's window canvas: pixels in the byte order of the canvas's ImageData (red, green,
// blue, alpha; opaque), its glyphs the browser's, antialiased.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/pixelcanvas/PixelCanvas.h"

namespace ui::web {

// A colour as the ImageData's four bytes read as one little-endian word.
constexpr std::uint32_t PixelOf(Color color) {
  return 0xFF000000u | static_cast<std::uint32_t>(color.b) << 16 |
         static_cast<std::uint32_t>(color.g) << 8 | color.r;
}

class WebCanvas : public pixelcanvas::PixelCanvas {
 public:
  WebCanvas(std::vector<std::uint32_t>& pixels, const int& width)
      : pixelcanvas::PixelCanvas(pixels, width, [](Color c) { return PixelOf(c); }) {}
};

}  // namespace ui::web
