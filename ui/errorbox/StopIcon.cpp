// Every test is exact integer arithmetic on doubled coordinates, in which pixel centres are odd
// numbers, so that no rounding decides a pixel differently from one build to the next.
#include "ui/errorbox/StopIcon.h"

#include "ui/Density.h"

namespace ui::errorbox {
namespace {

constexpr Color kStopRed{218, 38, 38};
constexpr Color kStopRim{160, 16, 16};

struct Doubled {
  long long x, y;
};

Doubled CentreOf(int x, int y) {
  return {2LL * x + 1, 2LL * y + 1};
}

// Whether p lies within the disc of the given diameter centred at c (all doubled).
bool InDisc(Doubled p, Doubled c, long long diameter) {
  const long long dx = p.x - c.x, dy = p.y - c.y;
  return dx * dx + dy * dy <= diameter * diameter;
}

// Whether p lies within width / 2 of the segment from a to b, round ends included (doubled).
bool InStroke(Doubled p, Doubled a, Doubled b, long long width) {
  const long long abx = b.x - a.x, aby = b.y - a.y;
  const long long apx = p.x - a.x, apy = p.y - a.y;
  const long long along = apx * abx + apy * aby;
  const long long length2 = abx * abx + aby * aby;
  if (along <= 0) return InDisc(p, a, width);
  if (along >= length2) return InDisc(p, b, width);
  const long long across = apx * aby - apy * abx;
  return across * across <= width * width * length2;
}

Color ColorOf(IconInk ink) {
  switch (ink) {
    case IconInk::Rim:
      return kStopRim;
    case IconInk::Disc:
      return kStopRed;
    default:
      return colors::Window;
  }
}

}  // namespace

std::vector<IconInk> StopIconInks(int size, int pixelsPerInch) {
  std::vector<IconInk> inks(static_cast<std::size_t>(size) * size, IconInk::None);
  const int rim = LineWidthAt(pixelsPerInch);
  const int inset = ScaleToDensity(10, pixelsPerInch);
  const long long stroke = ScaleToDensity(3, pixelsPerInch);
  const Doubled centre{size, size};
  const int near = inset, far = size - 1 - inset;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Doubled p = CentreOf(x, y);
      IconInk ink = IconInk::None;
      if (InStroke(p, CentreOf(near, near), CentreOf(far, far), stroke) ||
          InStroke(p, CentreOf(far, near), CentreOf(near, far), stroke)) {
        ink = IconInk::Cross;
      } else if (InDisc(p, centre, size - 2 * rim)) {
        ink = IconInk::Disc;
      } else if (InDisc(p, centre, size)) {
        ink = IconInk::Rim;
      }
      inks[static_cast<std::size_t>(y) * size + x] = ink;
    }
  }
  return inks;
}

void PaintStopIcon(Canvas& canvas, const Rect& icon, int pixelsPerInch) {
  const int size = icon.width;
  const std::vector<IconInk> inks = StopIconInks(size, pixelsPerInch);
  for (int y = 0; y < size; ++y) {
    const IconInk* row = inks.data() + static_cast<std::ptrdiff_t>(y) * size;
    for (int x = 0; x < size;) {
      int end = x + 1;
      while (end < size && row[end] == row[x]) ++end;
      if (row[x] != IconInk::None)
        canvas.FillRect({icon.left + x, icon.top + y, end - x, 1}, ColorOf(row[x]));
      x = end;
    }
  }
}

}  // namespace ui::errorbox
