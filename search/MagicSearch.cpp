// Builds the table of quads: every ascending set of four numbers from 1 to 16 summing to 34.
#include "search/MagicSearch.h"

namespace veltrum {

void MagicSearch::BuildQuads() {
  // All 16^4 combinations are visited, so the table comes out in ascending lexicographic order.
  for (std::int32_t a = 1; a <= 16; ++a)
    for (std::int32_t b = 1; b <= 16; ++b)
      for (std::int32_t c = 1; c <= 16; ++c)
        for (std::int32_t d = 1; d <= 16; ++d) {
          if (a + b + c + d != MagicSum || !(a < b && b < c && c < d)) continue;
          ++Count;
          Quads[Count] = {a, b, c, d};
          QuadMasks[Count] = Bit(a) | Bit(b) | Bit(c) | Bit(d);
        }
}

}  // namespace veltrum
