#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "search/MagicSearch.h"
#include "search/tests/SquareChecks.h"

namespace veltrum {
namespace {

// Runs the whole search once and keeps it for every test of this file.
class SquareSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    search_ = std::make_unique<MagicSearch>();
    search_->BuildQuads();
    search_->Count = 0;
    search_->SearchSquares([](const Square& square) { progress_.push_back(square); });
  }
  static void TearDownTestSuite() {
    search_.reset();
    progress_.clear();
  }
  static const Square& Nth(int number) { return search_->Squares[number]; }

  static std::unique_ptr<MagicSearch> search_;
  static std::vector<Square> progress_;
};

std::unique_ptr<MagicSearch> SquareSearch::search_;
std::vector<Square> SquareSearch::progress_;

TEST_F(SquareSearch, StoresExactly880DistinctMagicSquaresAndReportsEach) {
  EXPECT_EQ(search_->Count, 880);
  ASSERT_EQ(progress_.size(), 880u);
  std::set<Square> classes;
  for (int n = 0; n < 880; ++n) {
    EXPECT_TRUE(IsMagic(Nth(n))) << "square " << n + 1;
    EXPECT_EQ(progress_[n], Nth(n)) << "progress step got square " << n + 1;
    classes.insert(Canonical(Nth(n)));
  }
  EXPECT_EQ(classes.size(), 880u) << "two squares are rotations or reflections of each other";
}

TEST_F(SquareSearch, FirstAndLastSquaresComeInTheFixedOrder) {
  EXPECT_EQ(Nth(0), (Square{1, 14, 15, 4, 6, 12, 9, 7, 11, 5, 8, 10, 16, 3, 2, 13}));
  EXPECT_EQ(Nth(1), (Square{1, 14, 15, 4, 7, 12, 9, 6, 10, 5, 8, 11, 16, 3, 2, 13}));
  EXPECT_EQ(Nth(2), (Square{1, 15, 14, 4, 6, 12, 9, 7, 11, 5, 8, 10, 16, 2, 3, 13}));
  EXPECT_EQ(Nth(879), (Square{7, 14, 4, 9, 15, 6, 12, 1, 2, 3, 13, 16, 10, 11, 5, 8}));
}

// How the squares of the 880 classes fall to corner quads and to the pairings of the corners
// into diagonals, counted from a brute force of its own: rows of four different numbers summing
// to 34, stacked into squares whose columns and diagonals sum to 34 too, one square per class
// (the smallest corner top left, the top right corner below the bottom left). Both counts are
// the same in each square of a class: a rotation or reflection keeps the corners and the corners
// that share a diagonal.
struct CornerCounts {
  // By the smallest corner's diagonal partner: the third smallest corner, the second, the
  // largest (the order in which the search pairs the corners).
  int perPairing[3] = {0, 0, 0};
  std::map<Quad, int> perCornerQuad;

  void Add(const Square& s) {
    Quad corners{s[0], s[3], s[12], s[15]};
    std::sort(corners.begin(), corners.end());
    ++perCornerQuad[corners];
    const int partner = corners[0] == s[0]    ? s[15]
                        : corners[0] == s[15] ? s[0]
                        : corners[0] == s[3]  ? s[12]
                                              : s[3];
    ++perPairing[partner == corners[2] ? 0 : partner == corners[1] ? 1 : 2];
  }
};

using Row = std::array<int, 4>;

std::uint32_t MaskOf(const Row& row) {
  return (1u << row[0]) | (1u << row[1]) | (1u << row[2]) | (1u << row[3]);
}

CornerCounts BruteForceCounts() {
  // Every row, grouped by the set of its numbers.
  std::map<std::uint32_t, std::vector<Row>> rows;
  for (int a = 1; a <= 16; ++a)
    for (int b = 1; b <= 16; ++b)
      for (int c = 1; c <= 16; ++c) {
        const Row row{a, b, c, 34 - a - b - c};
        if (row[3] >= 1 && row[3] <= 16 && std::set<int>(row.begin(), row.end()).size() == 4)
          rows[MaskOf(row)].push_back(row);
      }
  const auto rowsApartFrom = [&rows](std::uint32_t used) {
    std::vector<const Row*> apart;
    for (const auto& [mask, group] : rows)
      if ((mask & used) == 0)
        for (const Row& row : group) apart.push_back(&row);
    return apart;
  };
  CornerCounts counts;
  for (const auto& [topMask, topGroup] : rows) {
    const std::vector<const Row*> others = rowsApartFrom(topMask);
    for (const Row& top : topGroup) {
      for (const Row* bottom : others) {
        // The top left is the smallest corner, and the top right lies below the bottom left.
        if (top[0] > top[3] || (*bottom)[0] < top[3] || (*bottom)[3] < top[0]) continue;
        for (const Row* second : rowsApartFrom(topMask | MaskOf(*bottom))) {
          Row third{};
          bool inRange = true;
          for (int col = 0; col < 4; ++col) {
            third[col] = 34 - top[col] - (*second)[col] - (*bottom)[col];
            inRange = inRange && third[col] >= 1 && third[col] <= 16;
          }
          // The third row holds the four numbers left over, in the order the columns need.
          if (!inRange ||
              MaskOf(third) != (0x1FFFEu & ~(topMask | MaskOf(*second) | MaskOf(*bottom))) ||
              top[0] + (*second)[1] + third[2] + (*bottom)[3] != 34 ||
              top[3] + (*second)[2] + third[1] + (*bottom)[0] != 34)
            continue;
          Square square{};
          for (int col = 0; col < 4; ++col) {
            square[col] = top[col];
            square[4 + col] = (*second)[col];
            square[8 + col] = third[col];
            square[12 + col] = (*bottom)[col];
          }
          counts.Add(square);
        }
      }
    }
  }
  return counts;
}

TEST_F(SquareSearch, CornerQuadsAndPairingsGiveTheCountsOfABruteForce) {
  const CornerCounts expected = BruteForceCounts();
  EXPECT_EQ(std::vector<int>(expected.perPairing, expected.perPairing + 3),
            (std::vector<int>{336, 372, 172}));
  EXPECT_EQ(expected.perCornerQuad.size(), 50u);

  CornerCounts found;
  int trAboveBl = 0;
  int lastCornerQuad = 0;
  for (int n = 0; n < 880; ++n) {
    const Square& s = Nth(n);
    const int tl = s[0], tr = s[3], bl = s[12], br = s[15];
    EXPECT_LT(tl, std::min({tr, bl, br})) << "TL is not the smallest corner of square " << n + 1;
    Quad corners{tl, tr, bl, br};
    std::sort(corners.begin(), corners.end());
    const int i =
        static_cast<int>(std::find(search_->Quads.begin() + 1, search_->Quads.end(), corners) -
                         search_->Quads.begin());
    ASSERT_LE(i, 86);
    EXPECT_GE(i, lastCornerQuad) << "corner quads out of order at square " << n + 1;
    lastCornerQuad = i;
    found.Add(s);
    // The search turns a square so that its top right corner lies below its bottom left
    // unless the smallest corner's partner is the largest corner.
    if (tr > bl) {
      ++trAboveBl;
      EXPECT_EQ(br, corners[3]) << "square " << n + 1;
    }
  }
  EXPECT_EQ(std::vector<int>(found.perPairing, found.perPairing + 3),
            std::vector<int>(expected.perPairing, expected.perPairing + 3));
  EXPECT_EQ(trAboveBl, expected.perPairing[2]);
  EXPECT_EQ(found.perCornerQuad, expected.perCornerQuad);
}

TEST_F(SquareSearch, ASecondRunOverwritesWithTheSameSquares) {
  auto again = std::make_unique<MagicSearch>(*search_);
  again->Squares = {};
  again->Count = 0;
  again->BuildQuads();
  again->Count = 0;
  int calls = 0;
  again->SearchSquares([&](const Square&) { ++calls; });
  EXPECT_EQ(calls, 880);
  EXPECT_EQ(again->Count, 880);
  EXPECT_EQ(again->Squares, search_->Squares);
}

}  // namespace
}  // namespace veltrum
