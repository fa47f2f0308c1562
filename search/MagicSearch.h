// The quad table and the exhaustive search for the 880 essentially different magic squares of
// order 4, as one plain struct that the main window owns. Nothing here allocates.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace veltrum {

// The 16 cells of one square in row-major order: the cell in row r, column c is element 4r + c.
using Square = std::array<std::int32_t, 16>;
// Four ascending numbers from 1 to 16 that sum to 34.
using Quad = std::array<std::int32_t, 4>;

constexpr std::int32_t MagicSum = 34;
constexpr std::int32_t QuadCount = 86;
constexpr std::int32_t SquareCount = 880;

struct MagicSearch {
  // Shared counter: fill counter of the quad table, then the number of squares stored.
  std::int32_t Count;

  // Quads 1 to 86; entry 0 stays idle. Bit n of a mask stands for the number n.
  std::array<Quad, QuadCount + 1> Quads;
  std::array<std::uint32_t, QuadCount + 1> QuadMasks;

  // Working values, named by cell: corners, diagonals, then the cells derived from X and W.
  std::int32_t TL, TR, BR, BL;
  std::int32_t D1, D2, A1, A2;
  std::int32_t X, P, T, U;
  std::int32_t W, R, Q, S;
  // Used numbers: corners and diagonals; plus X, P, T, U; plus W.
  std::uint32_t Used8, Used12, Used13;

  // Squares 0 to 879 in the order found; all zero until the first run.
  std::array<Square, SquareCount> Squares;

  // Fills Quads and QuadMasks in ascending lexicographic order; leaves Count at 86.
  void BuildQuads();

  // Stores every square into Squares from number Count onward, calling progress(square) right
  // after each one is stored. Needs the quad table and Count = 0; leaves Count at 880.
  template <typename Progress>
  void SearchSquares(Progress&& progress);

 private:
  static constexpr std::uint32_t Bit(std::int32_t number) { return std::uint32_t{1} << number; }
  static constexpr std::uint32_t AllNumbers = 0x1FFFE;  // bits 1 to 16
  static constexpr bool InRange(std::int32_t number) {
    return static_cast<std::uint32_t>(number - 1) < 16;
  }
  static std::int32_t Lowest(std::uint32_t mask) { return __builtin_ctz(mask); }
  // True when a, b and c are pairwise different and none of them is in used.
  static constexpr bool AllNew(std::uint32_t used, std::int32_t a, std::int32_t b, std::int32_t c) {
    return a != b && a != c && b != c && ((Bit(a) | Bit(b) | Bit(c)) & used) == 0;
  }
  template <typename Progress>
  void SearchRows(Progress& progress);
  template <typename Progress>
  void SearchColumns(Progress& progress);
};

template <typename Progress>
void MagicSearch::SearchSquares(Progress&& progress) {
  for (std::int32_t i = 1; i <= QuadCount; ++i) {
    const Quad& corners = Quads[i];
    const std::uint32_t cornerMask = QuadMasks[i];
    TL = corners[0];
    TR = corners[1];
    BR = corners[2];
    BL = corners[3];
    for (std::int32_t m = 0; m <= 2; ++m) {
      // The exchanges accumulate: the main diagonal's corners are {q0,q2}, then {q0,q1}, {q0,q3}.
      if (m == 1) std::swap(TR, BR);
      if (m == 2) std::swap(BR, BL);
      const std::uint32_t mainCorners = Bit(TL) | Bit(BR);
      const std::uint32_t antiCorners = Bit(TR) | Bit(BL);
      for (std::int32_t j = 1; j <= QuadCount; ++j) {
        const std::uint32_t mainMask = QuadMasks[j];
        // Independent of k, so tested once before the anti-diagonal loop: same squares, same order.
        if ((cornerMask & mainMask) != mainCorners) continue;
        for (std::int32_t k = 1; k <= QuadCount; ++k) {
          const std::uint32_t antiMask = QuadMasks[k];
          if ((cornerMask & antiMask) != antiCorners || (mainMask & antiMask) != 0) continue;
          Used8 = cornerMask | mainMask | antiMask;

          std::int32_t dLo = 0, dHi = 0, aLo = 0, aHi = 0;
          for (std::int32_t number : Quads[j]) {
            if (number == TL || number == BR) continue;
            dLo = dHi;
            dHi = number;
          }
          for (std::int32_t number : Quads[k]) {
            if (number == TR || number == BL) continue;
            aLo = aHi;
            aHi = number;
          }
          for (int mainPass = 0; mainPass < 2; ++mainPass) {
            D1 = mainPass == 0 ? dHi : dLo;
            D2 = mainPass == 0 ? dLo : dHi;
            for (int antiPass = 0; antiPass < 2; ++antiPass) {
              A1 = antiPass == 0 ? aHi : aLo;
              A2 = antiPass == 0 ? aLo : aHi;
              SearchRows(progress);
            }
          }
        }
      }
    }
  }
}

// Walks X over the numbers not yet used, ascending; P, T and U follow from row 0, column 1 and
// row 3. Visiting only the free numbers skips the used ones exactly as a 1-to-16 walk would.
template <typename Progress>
void MagicSearch::SearchRows(Progress& progress) {
  for (std::uint32_t candidates = ~Used8 & AllNumbers; candidates != 0;
       candidates &= candidates - 1) {
    const std::int32_t x = Lowest(candidates);
    const std::int32_t p = MagicSum - TL - x - TR;
    const std::int32_t t = MagicSum - x - D1 - A2;
    const std::int32_t u = MagicSum - BL - t - BR;
    if (!InRange(p) || !InRange(t) || !InRange(u)) continue;
    const std::uint32_t withX = Used8 | Bit(x);
    if (!AllNew(withX, p, t, u)) continue;
    X = x, P = p, T = t, U = u;
    Used12 = withX | Bit(p) | Bit(t) | Bit(u);
    SearchColumns(progress);
  }
}

// Walks W over the numbers not yet used, ascending; R, Q and S follow from column 0, row 1 and
// column 3. A W that passes completes a square, which is stored and then reported.
template <typename Progress>
void MagicSearch::SearchColumns(Progress& progress) {
  for (std::uint32_t candidates = ~Used12 & AllNumbers; candidates != 0;
       candidates &= candidates - 1) {
    const std::int32_t w = Lowest(candidates);
    const std::int32_t r = MagicSum - TL - w - BL;
    const std::int32_t q = MagicSum - w - D1 - A1;
    const std::int32_t s = MagicSum - TR - q - BR;
    if (!InRange(r) || !InRange(q) || !InRange(s)) continue;
    const std::uint32_t withW = Used12 | Bit(w);
    if (!AllNew(withW, r, q, s)) continue;
    W = w, R = r, Q = q, S = s;
    Used13 = withW;
    Square& square = Squares[Count];
    square = {TL, X, P, TR, W, D1, A1, Q, R, A2, D2, S, BL, T, U, BR};
    ++Count;
    progress(static_cast<const Square&>(square));
  }
}

}  // namespace veltrum
