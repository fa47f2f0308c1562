// The main window's grid as text, for the tests on either backend that check which square it
// shows.
#pragma once

#include <string>

#include "window/Unit1.h"

namespace veltrum::testing {

// The sixteen grid texts, row by row, separated by spaces.
inline std::string GridText() {
  std::string text;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      text += (row + col == 0 ? "" : " ") + Form1->StringGrid1.Cell(col, row);
  return text;
}

}  // namespace veltrum::testing
