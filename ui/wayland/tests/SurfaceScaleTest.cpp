// The sizes, pointer positions and densities of a window at integer and fractional scales,
// against values worked out by hand.
#include <gtest/gtest.h>

#include "ui/wayland/SurfaceScale.h"

namespace ui::wayland {
namespace {

struct FitCase {
  int width, height, scale;
  int logicalWidth, logicalHeight, pixelWidth, pixelHeight;
};

TEST(SurfaceScale, LogicalSizeIsWholeAndComesToWholePixelsHoldingTheClientArea) {
  const FitCase cases[] = {
      {300, 201, 180, 200, 134, 300, 201},  // 1.5, exact: no padding
      {301, 200, 180, 202, 134, 303, 201},  // 200.7 units is 201, odd: 1.5 × 201 is no pixel
      {100, 101, 150, 80, 84, 100, 105},    // 1.25: logical lengths in fours
      {10, 9, 160, 9, 9, 12, 12},           // 4/3: in threes
      {301, 7, 240, 151, 4, 302, 8},        // 2: an odd pixel size padded to even
      {301, 7, 120, 301, 7, 301, 7},        // 1: the client area itself
      {0, 0, 180, 2, 2, 3, 3},              // never empty
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.scale);
    const SurfaceSize size = FitToScale(c.width, c.height, c.scale);
    EXPECT_EQ(size.logicalWidth, c.logicalWidth);
    EXPECT_EQ(size.logicalHeight, c.logicalHeight);
    EXPECT_EQ(size.pixelWidth, c.pixelWidth);
    EXPECT_EQ(size.pixelHeight, c.pixelHeight);
  }
}

TEST(SurfaceScale, PointerPositionIsTheBufferPixelUnderItToAFractionOfAUnit) {
  struct Case {
    std::int32_t fixed;  // 1/256 of a logical unit
    int scale, pixel;
  };
  const Case cases[] = {
      {10 * 256 + 128, 180, 15},  // 10.5 units at 1.5: 15.75
      {170, 180, 0},              // 0.664 units: 0.996, still the first pixel
      {171, 180, 1},              // 0.668 units: 1.002, the second
      {-128, 180, -1},            // half a unit left of the surface
      {-1, 120, -1},
      {255, 240, 1},  // just under a unit at 2
      {100 * 256, 150, 125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fixed << "/256 at " << c.scale);
    EXPECT_EQ(PixelAt(c.fixed, c.scale), c.pixel);
  }
}

TEST(SurfaceScale, DensityFollowsTheScaleFrom96AndTheCursorTheWholeScaleAbove) {
  const struct {
    int scale, dpi, whole;
  } cases[] = {
      {120, 96, 1}, {150, 120, 2}, {180, 144, 2}, {182, 146, 2}, {240, 192, 2}, {241, 193, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(DotsPerInchAt(c.scale), c.dpi);
    EXPECT_EQ(WholeScaleAbove(c.scale), c.whole);
  }
}

}  // namespace
}  // namespace ui::wayland
