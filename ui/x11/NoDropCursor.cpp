// Builds the "no drop" cursor from two bitmaps computed at run time: a black ring with a bar
// from top left to bottom right, and a mask that adds a one-pixel white outline around it. The
// shape is measured in sixteenths of the size, so it keeps its look at every size.
#include "ui/x11/NoDropCursor.h"

#include <cmath>
#include <vector>

namespace ui::x11 {
namespace {

// One bit per pixel, rows padded to whole bytes, least significant bit first, as XBM expects.
class Bitmap {
 public:
  explicit Bitmap(int size) : stride_((size + 7) / 8), bits_(stride_ * size) {}
  void Set(int x, int y) { bits_[y * stride_ + x / 8] |= 1 << (x % 8); }
  char* Data() { return reinterpret_cast<char*>(bits_.data()); }

 private:
  int stride_;
  std::vector<unsigned char> bits_;
};

bool InSign(int x, int y, int size) {
  const double unit = size / 16.0;
  const double centre = (size - 1) / 2.0;
  const double dx = (x - centre) / unit, dy = (y - centre) / unit;
  const double radius = std::sqrt(dx * dx + dy * dy);
  const bool ring = radius >= 4.6 && radius <= 7.0;
  const bool bar = std::abs(dx - dy) <= 1.5 && radius <= 6.0;
  return ring || bar;
}

}  // namespace

Cursor CreateNoDropCursor(Display* display, Window root, int size) {
  Bitmap shape(size), mask(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (InSign(x, y, size)) shape.Set(x, y);
      bool nearSign = false;
      for (int ny = y - 1; ny <= y + 1; ++ny) {
        for (int nx = x - 1; nx <= x + 1; ++nx) {
          if (nx >= 0 && ny >= 0 && nx < size && ny < size && InSign(nx, ny, size)) nearSign = true;
        }
      }
      if (nearSign) mask.Set(x, y);
    }
  }
  Pixmap shapePixmap = XCreateBitmapFromData(display, root, shape.Data(), size, size);
  Pixmap maskPixmap = XCreateBitmapFromData(display, root, mask.Data(), size, size);
  XColor black{}, white{};
  white.red = white.green = white.blue = 0xffff;
  Cursor cursor =
      XCreatePixmapCursor(display, shapePixmap, maskPixmap, &black, &white, size / 2, size / 2);
  XFreePixmap(display, shapePixmap);
  XFreePixmap(display, maskPixmap);
  return cursor;
}

}  // namespace ui::x11
