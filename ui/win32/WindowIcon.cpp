// Makes icons from 32-bit pixels: a top-down DIB section holds the colours with their alpha
// (0xAARRGGBB is BGRA in memory, as Windows wants it) and an all-zero mask lets the alpha decide.
#include "ui/win32/WindowIcon.h"

#include <cstdlib>
#include <cstring>

#include "ui/win32/TopDownBitmap.h"

namespace ui::win32 {

const IconImage* NearestIcon(const std::vector<IconImage>& icons, int size) {
  const IconImage* nearest = nullptr;
  for (const IconImage& icon : icons) {
    if (nearest == nullptr || std::abs(icon.width - size) < std::abs(nearest->width - size))
      nearest = &icon;
  }
  return nearest;
}

HICON CreateIconFrom(const IconImage& image) {
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateTopDownBitmap(screen, image.width, image.height, &bits);
  ReleaseDC(nullptr, screen);
  if (color == nullptr) return nullptr;
  std::memcpy(bits, image.argb, sizeof(std::uint32_t) * image.width * image.height);
  // Rows of a one-bit bitmap are padded to 16 bits.
  const std::vector<unsigned char> zeros(((image.width + 15) / 16) * 2 * image.height, 0);
  HBITMAP mask = CreateBitmap(image.width, image.height, 1, 1, zeros.data());
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmColor = color;
  icon.hbmMask = mask;
  HICON result = mask != nullptr ? CreateIconIndirect(&icon) : nullptr;
  if (mask != nullptr) DeleteObject(mask);
  DeleteObject(color);
  return result;
}

}  // namespace ui::win32
