#include <gtest/gtest.h>

#include <algorithm>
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

// The corner set and its split into diagonals tell the corner quad and the pairing m.
TEST_F(SquareSearch, CornerQuadsAndPairingsYieldTheKnownCounts) {
  int perPairing[3] = {0, 0, 0};
  int trAboveBl = 0;
  std::vector<int> perCornerQuad(87, 0);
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
    ++perCornerQuad[i];
    const int partner = br == corners[2] ? 0 : br == corners[1] ? 1 : 2;
    ++perPairing[partner];
    if (tr > bl) {
      ++trAboveBl;
      EXPECT_EQ(partner, 2) << "square " << n + 1;
    }
  }
  EXPECT_EQ(perPairing[0], 336);
  EXPECT_EQ(perPairing[1], 372);
  EXPECT_EQ(perPairing[2], 172);
  EXPECT_EQ(trAboveBl, 172);
  EXPECT_EQ(perCornerQuad[1], 0);
  EXPECT_EQ(perCornerQuad[2], 0);
  EXPECT_EQ(perCornerQuad[3], 28);
  EXPECT_EQ(std::count_if(perCornerQuad.begin(), perCornerQuad.end(), [](int c) { return c > 0; }),
            50);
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
