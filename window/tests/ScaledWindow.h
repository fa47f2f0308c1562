// The main window's lengths at the densities the tests open it at, worked out by hand from its
// design at 96 pixels per inch (length x dpi / 96, a half rounded up), so that the tests of
// either backend compare the window with figures that do not come from the code that scales it.
#pragma once

#include <stdexcept>
#include <string>

#include "ui/Geometry.h"

namespace veltrum::testing {

struct ScaledWindow {
  int pixelsPerInch;
  ui::Rect bounds;    // designed 3, 112, 158, 193
  int gridLeft;       // designed 29
  int textInset;      // from a cell's or the button's edge to its text, designed 2
  int gridLine;       // designed 1, but never below one pixel
  int fontHeight;     // the least line height of the font, designed 12
  int pointer;        // the pointer's size, designed 16
  ui::Point onStart;  // inside the Start button, designed 44, 17
};

inline const ScaledWindow& WindowAt(int pixelsPerInch) {
  static const ScaledWindow windows[] = {
      {96, {3, 112, 158, 193}, 29, 2, 1, 12, 16, {44, 17}},
      {120, {4, 140, 198, 241}, 36, 3, 1, 15, 20, {55, 21}},
      {144, {5, 168, 237, 290}, 44, 3, 2, 18, 24, {66, 26}},
      {192, {6, 224, 316, 386}, 58, 4, 2, 24, 32, {88, 34}},
      {240, {8, 280, 395, 483}, 73, 5, 3, 30, 40, {110, 43}},
  };
  for (const ScaledWindow& window : windows)
    if (window.pixelsPerInch == pixelsPerInch) return window;
  throw std::invalid_argument("no figures for " + std::to_string(pixelsPerInch) + " dpi");
}

}  // namespace veltrum::testing
