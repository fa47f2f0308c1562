// Draws into a window's image in memory, 32-bit pixels 0xFFRRGGBB (opaque, so that whoever reads
// the compositor's output as ARGB sees the colours), as the X11 backend draws into
// its back buffer: solid rectangles, glyphs blended by their coverage (whole pixels without
// antialiasing), and the focus rectangle inverted through a checkerboard that starts at the
// image's top left.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Platform.h"

namespace ui::wayland {

class PixelCanvas : public Canvas {
 public:
  // The image the canvas draws into; it may be resized between paints.
  explicit PixelCanvas(std::vector<std::uint32_t>& pixels, const int& width)
      : pixels_(pixels), width_(width) {}

  // Sets the paint rectangle that every call is clipped to until the next Begin.
  void Begin(const Rect& area);

  void ClipTo(const Rect& r) override { clip_ = area_.Intersect(r); }
  void ResetClip() override { clip_ = area_; }
  Rect Clip() const override { return clip_; }
  void FillRect(const Rect& r, Color color) override;
  void DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) override;
  void DrawFocusRect(const Rect& r) override;

 private:
  void InvertDotted(const Rect& r);

  std::vector<std::uint32_t>& pixels_;
  const int& width_;
  Rect area_;
  Rect clip_;
};

constexpr std::uint32_t PixelOf(Color color) {
  return 0xFF000000u | static_cast<std::uint32_t>(color.r) << 16 |
         static_cast<std::uint32_t>(color.g) << 8 | color.b;
}

// over with pixel laid on it at coverage (0 to 255).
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

}  // namespace ui::wayland
