// Points, rectangles and colours of the class library, in pixels.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ui {

struct Point {
  int x = 0;
  int y = 0;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }   // one past the last column
  int Bottom() const { return top + height; }  // one past the last row
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(Point p) const {
    return p.x >= left && p.x < Right() && p.y >= top && p.y < Bottom();
  }
  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
  Rect Inflate(int by) const { return {left - by, top - by, width + 2 * by, height + 2 * by}; }
  Rect Intersect(const Rect& o) const {
    const int l = std::max(left, o.left), t = std::max(top, o.top);
    const int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
    return r > l && b > t ? Rect{l, t, r - l, b - t} : Rect{};
  }
  Rect Union(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int l = std::min(left, o.left), t = std::min(top, o.top);
    return {l, t, std::max(Right(), o.Right()) - l, std::max(Bottom(), o.Bottom()) - t};
  }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

// r moved just enough to lie wholly inside area; where it is larger than area, its top left
// corner goes to area's top left corner, so that the most important part stays in sight.
inline Rect KeptInside(const Rect& r, const Rect& area) {
  const int left = std::max(area.left, std::min(r.left, area.Right() - r.width));
  const int top = std::max(area.top, std::min(r.top, area.Bottom() - r.height));
  return {left, top, r.width, r.height};
}

// The desktop's own colours, which the user chooses (a high-contrast theme, say) and may change
// while the program runs. A colour that names one is drawn in the desktop's value of it.
enum class SystemColor : std::uint8_t {
  Fixed,  // not a system colour
  Window,
  WindowText,
  ButtonFace,
  ButtonText,
  ButtonHighlight,
  ButtonShadow,
  Highlight,
  HighlightText,
};
constexpr int SystemColorCount = static_cast<int>(SystemColor::HighlightText) + 1;

// An RGB colour. A system colour carries its name and its usual value; two colours are equal
// when their RGB values are, so that a pixel read from the screen compares with either kind.
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  SystemColor system = SystemColor::Fixed;
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color& o) const { return !(*this == o); }
  // The same colour and the same name (or both fixed).
  bool Same(const Color& o) const { return *this == o && system == o.system; }
};

// The named colours the program and the controls use.
namespace colors {
constexpr Color Cream{255, 251, 240};
constexpr Color SkyBlue{166, 202, 240};
constexpr Color Silver{192, 192, 192};
// System colours, with the values they have unless the desktop gives others.
constexpr Color Window{255, 255, 255, SystemColor::Window};
constexpr Color WindowText{0, 0, 0, SystemColor::WindowText};
constexpr Color Highlight{0, 120, 215, SystemColor::Highlight};
constexpr Color HighlightText{255, 255, 255, SystemColor::HighlightText};
constexpr Color ButtonFace{240, 240, 240, SystemColor::ButtonFace};
constexpr Color ButtonText{0, 0, 0, SystemColor::ButtonText};
constexpr Color ButtonHighlight{255, 255, 255, SystemColor::ButtonHighlight};
constexpr Color ButtonShadow{160, 160, 160, SystemColor::ButtonShadow};
// The button's own border and pressed face, which are not system colours.
constexpr Color ButtonBorder{173, 173, 173};
constexpr Color ButtonPressed{204, 228, 247};
}  // namespace colors

}  // namespace ui
