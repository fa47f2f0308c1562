// The checks on numbers that a client hands the program, at the extremes of int and at the
// edges of the text, the table and the screen.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "ui/ClientNumbers.h"

namespace ui {
namespace {

// Valid offsets name a character, so they run from 0 to the length less one: 4 is the last in a
// text of five, and 5, the place after it, is refused.
TEST(ClientNumbers, CharacterOffsetsOfATextOfFive) {
  const struct {
    int offset;
    bool valid;
  } cases[] = {{INT_MIN, false}, {-2, false}, {-1, false},     {0, true},
               {4, true},        {5, false},  {INT_MAX, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(IsCharacterOffset(c.offset, 5), c.valid);
  }
  // An empty text has no character to name, so even 0 is refused.
  EXPECT_FALSE(IsCharacterOffset(0, 0));
}

// The index is row * 4 + column, so (3, 0) gives 12 and (0, 3) gives 3, which would show swapped
// arguments. Row and column need a check each: (0, 4) would otherwise give 4, the index of the
// cell (1, 0).
TEST(ClientNumbers, CellsOfAFourByFourTable) {
  const struct {
    int row, column, index;
  } cases[] = {{0, 0, 0},
               {3, 3, 15},
               {0, 3, 3},
               {3, 0, 12},
               {4, 0, -1},
               {0, 4, -1},
               {-1, 0, -1},
               {0, -1, -1},
               {-2, -2, -1},
               {INT_MIN, 0, -1},
               {0, INT_MIN, -1},
               {INT_MAX, 0, -1},
               {0, INT_MAX, -1},
               {INT_MAX, INT_MAX, -1},
               {INT_MIN, INT_MIN, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << ", " << c.column);
    EXPECT_EQ(CellIndex(c.row, c.column, 4, 4), c.index);
  }
  // A table too large for int: the cell is refused rather than wrapped.
  EXPECT_EQ(CellIndex(INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX), -1);
}

// The inverse of the cell index: 5 is row 5 / 4 = 1 and column 5 % 4 = 1. The zeros beside the
// refused indices are fillers that the loop doesn't compare.
TEST(ClientNumbers, IndicesOfSixteenCellsInRowsOfFour) {
  const struct {
    int index;
    bool valid;
    int row, column;
  } cases[] = {{0, true, 0, 0},        {15, true, 3, 3},      {5, true, 1, 1},
               {16, false, 0, 0},      {-1, false, 0, 0},     {-2, false, 0, 0},
               {INT_MIN, false, 0, 0}, {INT_MAX, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // No valid cell has -7, so a call that returns true without setting both results fails here.
    int row = -7, column = -7;
    ASSERT_EQ(CellOfIndex(c.index, 16, 4, row, column), c.valid);
    if (c.valid) {
      EXPECT_EQ(row, c.row);
      EXPECT_EQ(column, c.column);
    }
  }
  int row = 0, column = 0;
  // Index 0 is within the sixteen cells, so the column count alone must cause the refusal;
  // dividing by it would be undefined.
  EXPECT_FALSE(CellOfIndex(0, 16, 0, row, column));  // a table without columns
}

// The sum must fit an int, not each part: a shift of 2147483648 is too large for int, yet it moves
// INT_MIN to 0. Both axes are checked, and a sum at INT_MIN or INT_MAX itself is still valid. Two
// INT64_MIN would overflow even 64 bits, so the range of the inputs matters before they are added.
TEST(ClientNumbers, PointsMovedByAnOrigin) {
  const struct {
    std::int64_t x, y, dx, dy;
    bool valid;
    Point moved;
  } cases[] = {
      {10, 20, -3, -112, true, {7, -92}},
      {INT_MIN, INT_MIN, 0, 0, true, {INT_MIN, INT_MIN}},
      {INT_MAX, INT_MAX, 0, 0, true, {INT_MAX, INT_MAX}},
      {INT_MIN, INT_MIN, -1, 0, false, {}},
      {INT_MIN, 0, 0, -1, true, {INT_MIN, -1}},
      {0, INT_MIN, 0, -1, false, {}},
      {INT_MAX, 0, 1, 0, false, {}},
      {INT_MAX, 0, -2, 0, true, {INT_MAX - 2, 0}},
      {-1, -2, INT_MIN + 2LL, 1, true, {INT_MIN + 1, -1}},
      {INT_MIN, INT_MIN, -std::int64_t{INT_MIN}, 0, true, {0, INT_MIN}},
      // Beyond any screen: refused, even where the sum would fit.
      {INT64_MIN, 0, INT64_MIN, 0, false, {}},
      {INT64_MAX, 0, INT64_MIN + 1, 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << " by " << c.dx << ", " << c.dy);
    Point moved{-7, -7};
    ASSERT_EQ(MovedPoint(c.x, c.y, c.dx, c.dy, moved), c.valid);
    if (c.valid) {
      EXPECT_EQ(moved.x, c.moved.x);
      EXPECT_EQ(moved.y, c.moved.y);
    }
  }
}

TEST(ClientNumbers, PixelsOfFloatingPointPoints) {
  const struct {
    double x, y;
    bool valid;
    Point pixel;
  } cases[] = {
      {10.5, 20.9, true, {7, -92}},
      {-0.5, 0, true, {-4, -112}},
      {2147483647.0, 0, true, {INT_MAX - 3, -112}},
      {2147483650.5, 0, true, {INT_MAX, -112}},
      {2147483651.0, 0, false, {}},
      {-2147483645.0, 0, true, {INT_MIN, -112}},
      {NAN, 0, false, {}},
      {0, INFINITY, false, {}},
      {-INFINITY, 0, false, {}},
      {1e300, 1e300, false, {}},
      {-2147483648.0, -2147483648.0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    Point pixel{-7, -7};
    ASSERT_EQ(PixelOfPoint(c.x, c.y, -3, -112, pixel), c.valid);
    if (c.valid) {
      EXPECT_EQ(pixel.x, c.pixel.x);
      EXPECT_EQ(pixel.y, c.pixel.y);
    }
  }
}

// Each index has one accepted spelling, without sign, space or leading zero, and -1 stands for
// every refusal. 2147483648 is one above INT_MAX, and the twenty nines exceed 64 bits as well.
TEST(ClientNumbers, IndicesAsThePathsWriteThem) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"0", 0},           {"1", 1},
               {"15", 15},         {"2147483647", INT_MAX},
               {"2147483648", -1}, {"99999999999999999999", -1},
               {"01", -1},         {"00", -1},
               {"", -1},           {"-1", -1},
               {"+1", -1},         {" 1", -1},
               {"1 ", -1},         {"1a", -1},
               {"-2147483648", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseIndex(c.text), c.value);
  }
}

}  // namespace
}  // namespace ui
