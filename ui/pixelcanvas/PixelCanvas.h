// Draws into a window's image in memory, one 32-bit opaque pixel each, for the backends that
// draw their own pixels (Wayland, the browser): solid rectangles, glyphs from a coverage bitmap,
// and the focus rectangle inverted through a checkerboard that starts at the image's top left,
// as the X11 backend draws into its back buffer. The backend gives the byte order of a pixel and
// fonts whose glyphs the canvas draws (GlyphFont).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/Platform.h"

namespace ui::pixelcanvas {

// over with pixel laid on it at coverage (0 to 255), byte by byte but for the opaque alpha.
constexpr std::uint32_t BlendPixel(std::uint32_t over, std::uint32_t pixel, int coverage) {
  std::uint32_t blended = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int below = static_cast<int>(over >> shift & 0xFF);
    const int above = static_cast<int>(pixel >> shift & 0xFF);
    blended |= static_cast<std::uint32_t>((below * (255 - coverage) + above * coverage + 127) / 255)
               << shift;
  }
  return blended;
}

// Gives an image of width × height pixels the new size, keeping what it showed at its top left;
// the rest is white, as a new image is before it is painted.
void ResizeImage(std::vector<std::uint32_t>& pixels, int width, int height, int newWidth,
                 int newHeight);

class PixelCanvas : public Canvas {
 public:
  // Packs a colour into the image's pixel word; its alpha byte must be opaque.
  using PixelPacking = std::uint32_t (*)(Color color);

  // The image the canvas draws into; it may be resized between paints.
  PixelCanvas(std::vector<std::uint32_t>& pixels, const int& width, PixelPacking pack)
      : pixels_(pixels), width_(width), pack_(pack) {}

  // Sets the paint rectangle that every call is clipped to until the next Begin.
  void Begin(const Rect& area);

  void ClipTo(const Rect& r) override { clip_ = area_.Intersect(r); }
  void ResetClip() override { clip_ = area_; }
  Rect Clip() const override { return clip_; }
  void FillRect(const Rect& r, Color color) override;
  void DrawFocusRect(const Rect& r) override;
  // font is a GlyphFont.
  void DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) override;

 private:
  // Draws a glyph's coverage (width × height bytes, rows from the top, 0 to 255) at its box,
  // clipped: full coverage sets the pixel to colour, partial coverage blends it in.
  void Blit(const Rect& box, const unsigned char* coverage, Color color);
  void InvertDotted(const Rect& r);
  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_; }

  std::vector<std::uint32_t>& pixels_;
  const int& width_;
  PixelPacking pack_;
  Rect area_;
  Rect clip_;
};

}  // namespace ui::pixelcanvas
