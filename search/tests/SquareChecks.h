// What makes a square one of the 880: magic with the numbers 1 to 16, and its class under
// rotation and reflection, for the tests of the search and of the squares printed as text.
#pragma once

#include <algorithm>
#include <cstdint>

#include "search/MagicSearch.h"

namespace veltrum {

inline Square Rotate(const Square& s) {  // a quarter turn clockwise
  Square r{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r[4 * col + (3 - row)] = s[4 * row + col];
  return r;
}

inline Square Mirror(const Square& s) {  // left to right
  Square r{};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r[4 * row + (3 - col)] = s[4 * row + col];
  return r;
}

// The smallest of the eight squares related by rotation or reflection: one name per class.
inline Square Canonical(Square s) {
  Square best = s;
  for (int turn = 0; turn < 4; ++turn) {
    best = std::min({best, s, Mirror(s)});
    s = Rotate(s);
  }
  return best;
}

inline bool IsMagic(const Square& s) {
  std::uint32_t used = 0;
  for (int v : s) {
    if (v < 1 || v > 16) return false;
    used |= std::uint32_t{1} << v;
  }
  if (used != 0x1FFFEu) return false;
  for (int k = 0; k < 4; ++k) {
    if (s[4 * k] + s[4 * k + 1] + s[4 * k + 2] + s[4 * k + 3] != 34) return false;
    if (s[k] + s[k + 4] + s[k + 8] + s[k + 12] != 34) return false;
  }
  return s[0] + s[5] + s[10] + s[15] == 34 && s[3] + s[6] + s[9] + s[12] == 34;
}

}  // namespace veltrum
