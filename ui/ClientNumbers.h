// Numbers that a screen reader or another client hands the program (text offsets, table rows
// and columns, child ids, points), checked before any arithmetic: each answer is defined for
// every value, the extremes of int included.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "ui/Geometry.h"

namespace ui {

namespace detail {

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

constexpr std::int64_t kOperandLimit = std::int64_t{1} << 62;

// Far beyond any screen, and small enough that moving it by any int stays within 64 bits.
constexpr double kCoordinateLimit = 1e15;

}  // namespace detail

// Whether offset names one of count characters.
inline bool IsCharacterOffset(int offset, int count) {
  return offset >= 0 && offset < count;
}

// The index of the cell at row and column in a table of rows by columns, counted row by row, or
// -1 when the cell is outside the table.
inline int CellIndex(int row, int column, int rows, int columns) {
  if (row < 0 || column < 0 || row >= rows || column >= columns) return -1;
  const std::int64_t index = std::int64_t{row} * columns + column;
  return index <= detail::kIntMax ? static_cast<int>(index) : -1;
}

// The row and column of the cell at index among cellCount cells in rows of columns; false when
// no cell has that index.
inline bool CellOfIndex(int index, int cellCount, int columns, int& row, int& column) {
  if (index < 0 || index >= cellCount || columns <= 0) return false;
  row = index / columns;
  column = index % columns;
  return true;
}

// The point x, y moved by dx, dy; false when the result is outside the range of int, or when an
// operand is beyond 2^62, far outside any screen.
inline bool MovedPoint(std::int64_t x, std::int64_t y, std::int64_t dx, std::int64_t dy,
                       Point& moved) {
  // Operands beyond 2^62 (no coordinate of any screen) are refused first, so that the sums
  // cannot overflow 64 bits.
  for (const std::int64_t value : {x, y, dx, dy})
    if (value < -detail::kOperandLimit || value > detail::kOperandLimit) return false;
  const std::int64_t movedX = x + dx, movedY = y + dy;
  if (movedX < detail::kIntMin || movedX > detail::kIntMax || movedY < detail::kIntMin ||
      movedY > detail::kIntMax)
    return false;
  moved = {static_cast<int>(movedX), static_cast<int>(movedY)};
  return true;
}

// The pixel a point in floating-point coordinates lies in (rounded down), moved by dx, dy; false
// for a point that is not a number or whose pixel is outside the range of int.
inline bool PixelOfPoint(double x, double y, std::int64_t dx, std::int64_t dy, Point& pixel) {
  // Comparisons with NaN are false, so a NaN fails here too.
  if (!(std::fabs(x) < detail::kCoordinateLimit && std::fabs(y) < detail::kCoordinateLimit))
    return false;
  return MovedPoint(static_cast<std::int64_t>(std::floor(x)),
                    static_cast<std::int64_t>(std::floor(y)), dx, dy, pixel);
}

// A non-negative index written in decimal as the program writes it: digits only, no sign, no
// leading zero, within int; -1 for any other text.
inline int ParseIndex(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return -1;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    if (value > detail::kIntMax) return -1;
  }
  return static_cast<int>(value);
}

}  // namespace ui
