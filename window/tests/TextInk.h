// The ink of a text in a window's pixels, for the tests that check that every text of the window
// is drawn whole on either backend: the ink inside a text's line box must equal the ink of the
// same text drawn unclipped on its own.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/Geometry.h"

namespace veltrum::testing {

// The positions of the pixels that differ from the background (the colour most of the area
// has), relative to where the text was drawn, in order.
using Ink = std::vector<std::pair<int, int>>;

// pixels are area's, row by row; origin is where the text was drawn, in the same coordinates.
inline Ink InkOf(const std::vector<ui::Color>& pixels, const ui::Rect& area, ui::Point origin) {
  const auto key = [](const ui::Color& c) { return (c.r << 16) | (c.g << 8) | c.b; };
  std::map<int, int> counts;
  for (const ui::Color& pixel : pixels) ++counts[key(pixel)];
  int background = 0, most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      background = colour;
      most = count;
    }
  }
  Ink ink;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      if (key(pixels[static_cast<std::size_t>(y * area.width + x)]) != background)
        ink.emplace_back(area.left + x - origin.x, area.top + y - origin.y);
    }
  }
  std::sort(ink.begin(), ink.end());
  return ink;
}

// What a failure shows: how much ink there is and how far it reaches up and down.
inline std::string DescribeInk(const Ink& ink) {
  if (ink.empty()) return "no ink";
  int top = ink.front().second, bottom = top;
  for (const auto& position : ink) {
    top = std::min(top, position.second);
    bottom = std::max(bottom, position.second);
  }
  return std::to_string(ink.size()) + " pixels from row " + std::to_string(top) + " to row " +
         std::to_string(bottom);
}

// The area of a window's pixels (width wide, row by row), cut out row by row.
inline std::vector<ui::Color> Cut(const std::vector<ui::Color>& pixels, int width,
                                  const ui::Rect& area) {
  std::vector<ui::Color> cut;
  for (int y = area.top; y < area.Bottom(); ++y)
    for (int x = area.left; x < area.Right(); ++x)
      cut.push_back(pixels[static_cast<std::size_t>(y * width + x)]);
  return cut;
}

}  // namespace veltrum::testing
