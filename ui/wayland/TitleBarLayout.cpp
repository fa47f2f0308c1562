// GTK centres the title in the whole bar and moves it aside only where the buttons would cover
// it; so does this bar. A title wider than the room left of the buttons is clipped at its end.
#include "ui/wayland/TitleBarLayout.h"

#include <algorithm>

#include "ui/wayland/SurfaceScale.h"

namespace ui::wayland {

int ScaledLength(int units, int scale) {
  return std::max(1, (units * scale + kScaleUnit / 2) / kScaleUnit);
}

TitleBarLayout LayOutTitleBar(int width, int height, int scale, int textWidth, int textHeight) {
  TitleBarLayout layout;
  layout.width = width;
  layout.height = height;
  layout.line = ScaledLength(1, scale);
  const int button = ScaledLength(kTitleBarButton, scale);
  const int spacing = ScaledLength(kTitleBarSpacing, scale);
  const int top = (height - layout.line - button) / 2;
  layout.close = {width - spacing - button, top, button, button};
  layout.minimize = {layout.close.left - spacing - button, top, button, button};
  const int left = spacing, right = std::max(left, layout.minimize.left - spacing);
  layout.title = {left, 0, right - left, height - layout.line};
  const int centred = (width - textWidth) / 2;
  layout.titleX = std::max(left, std::min(centred, right - textWidth));
  layout.titleY = (height - layout.line - textHeight) / 2;
  return layout;
}

TitleBarPart PartAt(const TitleBarLayout& layout, Point at) {
  if (at.x < 0 || at.y < 0 || at.x >= layout.width || at.y >= layout.height)
    return TitleBarPart::None;
  // The buttons take the bar's whole height, so that a press at the screen's edge still hits.
  const auto column = [&](const Rect& r) { return at.x >= r.left && at.x < r.Right(); };
  if (column(layout.close)) return TitleBarPart::Close;
  if (column(layout.minimize)) return TitleBarPart::Minimize;
  return TitleBarPart::Title;
}

}  // namespace ui::wayland
