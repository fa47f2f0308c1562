/*
 * Fetches the area from the server in a single request, then unpacks it pixel by pixel into
 * colours; an empty area is answered without asking the server.
 */
#include "testing/x11/WindowPixels.h"

#include <X11/Xutil.h>

#include <cstdint>

namespace ui::x11::testing {

std::vector<Color> ReadWindowPixels(Display* display, Window window, const Rect& area) {
  if (area.Empty()) return {};
  XImage* image = XGetImage(display, window, area.left, area.top, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<Color> pixels;
  pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) {
      // XGetPixel deals with the image's byte order; the shifts then take red from bits 16 to 23,
      // so 0xFF8000 becomes 255, 128, 0.
      const unsigned long pixel = XGetPixel(image, x, y);
      pixels.push_back({static_cast<std::uint8_t>((pixel >> 16) & 0xFF),
                        static_cast<std::uint8_t>((pixel >> 8) & 0xFF),
                        static_cast<std::uint8_t>(pixel & 0xFF)});
    }
  XDestroyImage(image);
  return pixels;
}

}  // namespace ui::x11::testing
