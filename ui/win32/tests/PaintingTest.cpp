// Painting through the back buffer, read back from the screen after EndPaint() on the same
// thread, which GDI serves in order: fills, clipping, text and the inverting focus rectangle.
#include "ui/win32/tests/Win32TestSupport.h"

namespace ui::win32 {
namespace {

using PaintingTest = Win32Test;

constexpr Rect kBounds{40, 40, 120, 80};
// The same size as kBounds but at the origin, since painting and pixel reads use client
// coordinates.
constexpr Rect kClient{0, 0, kBounds.width, kBounds.height};

TEST_F(PaintingTest, AFillIsOnTheScreenWhenEndPaintReturns) {
  auto window = ShownWindow(kBounds);
  // The last colour has three different channels, so swapped red and blue would show up.
  for (const Color color : {colors::Cream, colors::Silver, colors::SkyBlue, Color{1, 2, 3}}) {
    window->BeginPaint(kClient).FillRect({10, 10, 20, 20}, color);
    window->EndPaint();
    // The fill covers 10 to 29 both ways, as 10 + 20 = 30 is excluded; these are its first and
    // last pixels. No messages are handled between EndPaint and the reads.
    EXPECT_EQ(PixelAt(*window, 10, 10), color);
    EXPECT_EQ(PixelAt(*window, 29, 29), color);
  }
}

TEST_F(PaintingTest, DrawsOnlyInsideThePaintAreaAndTheNarrowerClip) {
  auto window = ShownWindow(kBounds);
  Canvas& canvas = window->BeginPaint(kClient);
  canvas.FillRect(kClient, colors::Window);
  window->EndPaint();

  // This paint covers only the left 60 columns; the rest must keep the background from the first
  // paint.
  Canvas& narrow = window->BeginPaint({0, 0, 60, 80});
  narrow.ClipTo({10, 10, 30, 30});
  EXPECT_EQ(narrow.Clip(), (Rect{10, 10, 30, 30}));
  narrow.FillRect(kClient, colors::Silver);
  // Resetting goes back to the area given to BeginPaint, not to the whole client area.
  narrow.ResetClip();
  EXPECT_EQ(narrow.Clip(), (Rect{0, 0, 60, 80}));
  narrow.FillRect({50, 50, 70, 30}, colors::SkyBlue);  // half of it lies outside the area
  narrow.ClipTo({100, 0, 10, 10});                     // outside the area: clips everything
  EXPECT_TRUE(narrow.Clip().Empty());
  narrow.FillRect(kClient, colors::Highlight);
  window->EndPaint();

  // The pixels sit in pairs on either side of an edge: 39 and 40 at the end of the clip, 59 and 60
  // at the end of the paint area. Were the empty clip taken for no clip at all, the last fill
  // would turn (9, 9) to Highlight.
  const struct {
    int x, y;
    Color color;
  } pixels[] = {
      {10, 10, colors::Silver}, {39, 39, colors::Silver},  {40, 40, colors::Window},
      {9, 9, colors::Window},   {59, 55, colors::SkyBlue}, {60, 55, colors::Window},
      {105, 5, colors::Window},
  };
  for (const auto& p : pixels) EXPECT_EQ(PixelAt(*window, p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(PaintingTest, TextIsDrawnInItsColourBelowTheGivenTop) {
  auto window = ShownWindow(kBounds);
  auto font = platform->OpenFont(FontSpec{{"IPAPGothic", "sans-serif"}, 12, false});
  Canvas& canvas = window->BeginPaint(kClient);
  canvas.FillRect(kClient, colors::Window);
  canvas.DrawText(*font, 10, 20, "Found 880", colors::WindowText);
  window->EndPaint();

  const std::vector<Color> pixels = ClientPixels(*window, kClient);
  int inked = 0;
  for (int y = 0; y < kClient.height; ++y) {
    for (int x = 0; x < kClient.width; ++x) {
      // The pixels come row by row, so y 2, x 5 is at 2 * 120 + 5 = 245.
      const Color pixel = pixels[static_cast<std::size_t>(y * kClient.width + x)];
      if (pixel == colors::Window) continue;
      // Without anti-aliasing every pixel is the text colour or the background.
      EXPECT_EQ(pixel, colors::WindowText) << x << "," << y;
      EXPECT_GE(y, 20);
      EXPECT_LT(y, 20 + font->LineHeight());
      EXPECT_GE(x, 10);
      EXPECT_LE(x, 10 + font->TextWidth("Found 880"));
      ++inked;
    }
  }
  // Without this count the test would pass when no text was drawn at all.
  EXPECT_GT(inked, 20);
}

TEST_F(PaintingTest, AFocusRectangleInvertsADottedEdgeAndASecondOneUndoesIt) {
  auto window = ShownWindow(kBounds);
  Canvas& canvas = window->BeginPaint(kClient);
  canvas.FillRect(kClient, colors::Window);
  canvas.DrawFocusRect({10, 10, 40, 20});
  window->EndPaint();

  int inverted = 0;
  // Counts the black pixels along the top edge, one row of 40; each comparison adds 0 or 1.
  for (const Color pixel : ClientPixels(*window, {10, 10, 40, 1})) inverted += pixel == Color{};
  EXPECT_GT(inverted, 10);
  EXPECT_LT(inverted, 40) << "the edge is dotted, not solid";
  EXPECT_EQ(PixelAt(*window, 30, 20), colors::Window) << "the inside stays as it was";
  EXPECT_EQ(PixelAt(*window, 9, 10), colors::Window) << "nothing outside the rectangle";

  // Nothing is filled this time, so the second rectangle meets the pixels left by the first paint
  // and inverts them back.
  window->BeginPaint(kClient).DrawFocusRect({10, 10, 40, 20});
  window->EndPaint();
  for (const Color pixel : ClientPixels(*window, {10, 10, 40, 1})) EXPECT_EQ(pixel, colors::Window);
}

TEST_F(PaintingTest, AnExposedAreaIsShownFromTheBackBufferAndReportedForRepainting) {
  auto window = ShownWindow(kBounds);
  window->BeginPaint(kClient).FillRect(kClient, colors::Cream);
  window->EndPaint();
  Drain();
  HWND handle = WindowHandleOf(*window);
  // Paint over the client area behind the backend's back, then expose part of it.
  HDC screen = GetDC(handle);
  // This goes straight to the window's DC and leaves the back buffer alone, so Cream can return
  // only from there.
  PatBlt(screen, 0, 0, kClient.width, kClient.height, BLACKNESS);
  ReleaseDC(handle, screen);
  RECT part{5, 6, 25, 36};
  // Invalidating only marks the area; the paint message comes once messages are handled, so
  // NextEvent has to run before the pixels are read.
  InvalidateRect(handle, &part, FALSE);

  Event event;
  ASSERT_TRUE(NextEvent(Event::Type::AreaExposed, event));
  EXPECT_EQ(event.window, window.get());
  // RECT holds edges and Rect holds sizes: 25 - 5 = 20 and 36 - 6 = 30. The last exposed pixel is
  // therefore (24, 35).
  EXPECT_EQ(event.area, (Rect{5, 6, 20, 30}));
  EXPECT_EQ(PixelAt(*window, 5, 6), colors::Cream);
  EXPECT_EQ(PixelAt(*window, 24, 35), colors::Cream);
}

}  // namespace
}  // namespace ui::win32
