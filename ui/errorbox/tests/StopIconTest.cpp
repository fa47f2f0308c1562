// The stop icon's pixels: rows worked out by hand at 96 dpi, the symmetry of disc and cross at
// every density, and the painting of those pixels, and only those, in their colours.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "ui/Density.h"
#include "ui/errorbox/StopIcon.h"

namespace ui::errorbox {
namespace {

// One letter a pixel: . none, R rim, D disc, X cross.
std::string Row(const std::vector<IconInk>& inks, int size, int y) {
  std::string row;
  for (int x = 0; x < size; ++x) row += ".RDX"[static_cast<int>(inks[y * size + x])];
  return row;
}

// At 96 dpi the icon is 32 pixels, the rim 1, the cross's strokes 3 wide from pixel 10 to 21.
// Row 0 touches the rim only where (2x + 1 - 32)^2 + 31^2 <= 32^2; in row 16 the disc ends at
// x = 1 and 30, and the strokes' spines y = x and x + y = 31 are within 1.5 of x = 13 to 18.
TEST(StopIconTest, RowsAt96DpiAreTheOnesWorkedOutByHand) {
  const std::vector<IconInk> inks = StopIconInks(32, 96);
  EXPECT_EQ(Row(inks, 32, 0), "............RRRRRRRR............");
  EXPECT_EQ(Row(inks, 32, 16), "RDDDDDDDDDDDDXXXXXXDDDDDDDDDDDDR");
  EXPECT_EQ(Row(inks, 32, 31), Row(inks, 32, 0));
  // The strokes' round ends: (9, 9) and (11, 9) are 1.41 from the spine's end (10, 10), row 8
  // is 2 or more away from it.
  EXPECT_EQ(Row(inks, 32, 9).substr(8, 16), "DXXXDDDDDDDDXXXD");
  EXPECT_EQ(Row(inks, 32, 8).find('X'), std::string::npos);
}

TEST(StopIconTest, DiscAndCrossAreSymmetricAtEveryDensity) {
  for (const int dpi : {96, 120, 144, 192, 288}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    const int size = ScaleToDensity(32, dpi);
    const std::vector<IconInk> inks = StopIconInks(size, dpi);
    const auto at = [&](int x, int y) { return inks[y * size + x]; };
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        ASSERT_EQ(at(x, y), at(size - 1 - x, y)) << x << ", " << y;
        ASSERT_EQ(at(x, y), at(x, size - 1 - y)) << x << ", " << y;
        ASSERT_EQ(at(x, y), at(y, x)) << x << ", " << y;
      }
    }
    const int rim = LineWidthAt(dpi), middle = size / 2;
    EXPECT_EQ(at(0, 0), IconInk::None);
    EXPECT_EQ(at(middle, middle), IconInk::Cross);
    EXPECT_EQ(at(middle, rim - 1), IconInk::Rim);
    EXPECT_EQ(at(middle, rim), IconInk::Disc);
  }
}

// Records the colour of every pixel a fill covers.
class PixelRecorder : public Canvas {
 public:
  PixelRecorder(int width, int height) : width_(width), pixels_(width * height) {}
  void ClipTo(const Rect&) override {}
  void ResetClip() override {}
  Rect Clip() const override { return {}; }
  void FillRect(const Rect& r, Color color) override {
    for (int y = r.top; y < r.Bottom(); ++y)
      for (int x = r.left; x < r.Right(); ++x) pixels_.at(y * width_ + x) = {true, color};
  }
  void DrawText(const Font&, int, int, std::string_view, Color) override {}
  void DrawFocusRect(const Rect&) override {}

  struct Pixel {
    bool painted = false;
    Color color;
  };
  const Pixel& At(int x, int y) const { return pixels_.at(y * width_ + x); }

 private:
  int width_;
  std::vector<Pixel> pixels_;
};

TEST(StopIconTest, PaintsEachInkInItsColourAndNothingElse) {
  const Rect icon{5, 7, 64, 64};
  PixelRecorder canvas(80, 80);
  PaintStopIcon(canvas, icon, 192);
  const std::vector<IconInk> inks = StopIconInks(64, 192);
  const Color expected[] = {{}, {160, 16, 16}, {218, 38, 38}, colors::Window};
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 80; ++x) {
      const bool inside = icon.Contains({x, y});
      const IconInk ink = inside ? inks[(y - icon.top) * 64 + x - icon.left] : IconInk::None;
      const auto& pixel = canvas.At(x, y);
      ASSERT_EQ(pixel.painted, ink != IconInk::None) << x << ", " << y;
      if (pixel.painted) {
        const Color want = expected[static_cast<int>(ink)];
        ASSERT_EQ(std::make_tuple(pixel.color.r, pixel.color.g, pixel.color.b),
                  std::make_tuple(want.r, want.g, want.b))
            << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace ui::errorbox
