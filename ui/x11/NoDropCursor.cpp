// Builds the "no drop" cursor from two bitmaps computed at run time: a black ring with a bar
// from top left to bottom right, and a mask that adds a one-pixel white outline around it.
#include "ui/x11/NoDropCursor.h"

#include <array>
#include <cmath>

namespace ui::x11 {
namespace {

constexpr int kSize = 16;
constexpr double kCentre = 7.5;

// One bit per pixel, rows padded to whole bytes, least significant bit first, as XBM expects.
using Bitmap = std::array<unsigned char, kSize * kSize / 8>;

bool InSign(int x, int y) {
  const double dx = x - kCentre, dy = y - kCentre;
  const double radius = std::sqrt(dx * dx + dy * dy);
  const bool ring = radius >= 4.6 && radius <= 7.0;
  const bool bar = std::abs(dx - dy) <= 1.5 && radius <= 6.0;
  return ring || bar;
}

void Set(Bitmap& bits, int x, int y) {
  bits[y * (kSize / 8) + x / 8] |= 1 << (x % 8);
}

}  // namespace

Cursor CreateNoDropCursor(Display* display, Window root) {
  Bitmap shape{}, mask{};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (InSign(x, y)) Set(shape, x, y);
      bool nearSign = false;
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && InSign(nx, ny)) nearSign = true;
        }
      }
      if (nearSign) Set(mask, x, y);
    }
  }
  Pixmap shapePixmap =
      XCreateBitmapFromData(display, root, reinterpret_cast<char*>(shape.data()), kSize, kSize);
  Pixmap maskPixmap =
      XCreateBitmapFromData(display, root, reinterpret_cast<char*>(mask.data()), kSize, kSize);
  XColor black{}, white{};
  white.red = white.green = white.blue = 0xffff;
  Cursor cursor =
      XCreatePixmapCursor(display, shapePixmap, maskPixmap, &black, &white, kSize / 2, kSize / 2);
  XFreePixmap(display, shapePixmap);
  XFreePixmap(display, maskPixmap);
  return cursor;
}

}  // namespace ui::x11
