// Painting through the back buffer, read back from the screen at exact pixels after EndPaint().
// The pixels are read over the window's own connection, whose requests the server handles in
// order, so the read sees every paint sent before it.
#include <chrono>
#include <thread>

#include "testing/x11/LatencyRelay.h"
#include "testing/x11/ThreadWrites.h"
#include "testing/x11/XSession.h"
#include "ui/x11/tests/X11TestSupport.h"

namespace ui::x11::testing {
namespace {

struct Probe {
  int x;
  int y;
  Color expected;
};

class PaintingTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    window = ShowWindow(SampleRequest());
    client = {0, 0, SampleRequest().bounds.width, SampleRequest().bounds.height};
    window->BeginPaint(client).FillRect(client, colors::Window);
    window->EndPaint();
  }

  void ExpectPixels(const std::vector<Probe>& probes) {
    ScreenPixels pixels(XDisplayOf(*window), XWindowOf(*window), client);
    for (const Probe& probe : probes) {
      EXPECT_EQ(pixels.At(probe.x, probe.y), probe.expected) << "at " << probe.x << ", " << probe.y;
    }
  }

  std::unique_ptr<NativeWindow> window;
  Rect client;
};

TEST_F(PaintingTest, FillRectIsClippedToThePaintArea) {
  const Rect area{10, 10, 20, 10};
  window->BeginPaint(area).FillRect(client, colors::SkyBlue);
  window->EndPaint();
  ExpectPixels({
      {area.left, area.top, colors::SkyBlue},
      {area.Right() - 1, area.Bottom() - 1, colors::SkyBlue},
      {area.left - 1, area.top, colors::Window},
      {area.Right(), area.top, colors::Window},
      {area.left, area.top - 1, colors::Window},
      {area.left, area.Bottom(), colors::Window},
  });
}

TEST_F(PaintingTest, ClipToNarrowsAndResetClipWidensBack) {
  const Rect area{20, 20, 100, 60};
  Canvas& canvas = window->BeginPaint(area);
  canvas.ClipTo({0, 0, 30, 30});  // reaches outside the paint area: only 20..29 remains
  EXPECT_EQ(canvas.Clip(), (Rect{20, 20, 10, 10}));
  canvas.FillRect(client, colors::Cream);
  canvas.ResetClip();
  EXPECT_EQ(canvas.Clip(), area);
  canvas.FillRect({100, 70, 40, 40}, colors::Silver);  // ends at the paint area's edge
  window->EndPaint();
  ExpectPixels({
      {20, 20, colors::Cream},
      {29, 29, colors::Cream},
      {30, 29, colors::Window},
      {29, 30, colors::Window},
      {19, 19, colors::Window},
      {100, 70, colors::Silver},
      {119, 79, colors::Silver},
      {120, 79, colors::Window},
      {119, 80, colors::Window},
  });
}

TEST_F(PaintingTest, FocusRectInvertsAlternatePixelsOfTheInsideEdge) {
  const Rect r{21, 30, 11, 7};
  const Rect probed = r.Inflate(2);
  for (int times = 1; times <= 2; ++times) {
    window->BeginPaint(client).DrawFocusRect(r);
    window->EndPaint();
    ScreenPixels pixels(XDisplayOf(*window), XWindowOf(*window), client);
    for (int y = probed.top; y < probed.Bottom(); ++y) {
      for (int x = probed.left; x < probed.Right(); ++x) {
        const bool edge = r.Contains({x, y}) && !r.Inflate(-1).Contains({x, y});
        // Drawing it a second time inverts it back.
        const bool inverted = times == 1 && edge && (x + y) % 2 == 0;
        EXPECT_EQ(pixels.At(x, y), inverted ? colors::WindowText : colors::Window)
            << "pass " << times << " at " << x << ", " << y;
      }
    }
  }
}

TEST_F(PaintingTest, TextIsDrawnInsideItsLineBox) {
  auto font = platform->OpenFont({{"IPAPGothic", "sans-serif"}, 12, false});
  const std::string text = "888";
  const Point at{30, 40};
  const Rect box{at.x, at.y, font->TextWidth(text), font->LineHeight()};
  window->BeginPaint(client).DrawText(*font, at.x, at.y, text, colors::WindowText);
  window->EndPaint();

  ScreenPixels pixels(XDisplayOf(*window), XWindowOf(*window), client);
  int inked = 0;
  const Rect probed = box.Inflate(6);
  for (int y = probed.top; y < probed.Bottom(); ++y) {
    for (int x = probed.left; x < probed.Right(); ++x) {
      if (pixels.At(x, y) == colors::Window) continue;
      EXPECT_TRUE(box.Contains({x, y})) << "ink outside the line box at " << x << ", " << y;
      // Without anti-aliasing every pixel is either paper or ink.
      EXPECT_EQ(pixels.At(x, y), colors::WindowText) << "at " << x << ", " << y;
      ++inked;
    }
  }
  EXPECT_GT(inked, 3 * 10);  // three eights have far more than ten pixels each
}

// The window's connection goes through a relay; a second, direct connection looks at the screen.
class PaintingOverALink : public X11Test {
 protected:
  void SetUp() override { platform = OpenPlatformOn(relay.Display()); }
  // The window and the connection end while the relay still carries them.
  void TearDown() override {
    window.reset();
    platform.reset();
  }

  // Shows the window, paints it white and waits until that is on the screen.
  void ShowWhiteWindow() {
    window = ShowWindow(SampleRequest());
    window->BeginPaint(whole).FillRect(whole, colors::Window);
    window->EndPaint();
    window->WaitUntilOnScreen();
  }
  // Two paints in a row, as a step that repaints two controls makes them.
  void PaintTwoSquares() {
    window->BeginPaint(whole).FillRect({10, 10, 20, 20}, colors::SkyBlue);
    window->EndPaint();
    window->BeginPaint(whole).FillRect({40, 10, 20, 20}, colors::Cream);
    window->EndPaint();
  }
  // Whether the server shows both squares within two seconds, with no further call of the
  // window's: what it was sent, it draws on its own.
  bool BothSquaresShow() {
    for (int tries = 0; tries < 200; ++tries) {
      if (direct.PixelAt(*window, 15, 15) == colors::SkyBlue &&
          direct.PixelAt(*window, 45, 15) == colors::Cream) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  LatencyRelay relay{std::chrono::microseconds(0)};
  XSession direct;
  std::unique_ptr<NativeWindow> window;
  const Rect whole{0, 0, SampleRequest().bounds.width, SampleRequest().bounds.height};
};

TEST_F(PaintingOverALink, APaintIsSentWithoutWaitingAndOneWaitPutsItOnTheScreen) {
  window = ShowWindow(SampleRequest());
  const Rect client{0, 0, SampleRequest().bounds.width, SampleRequest().bounds.height};
  window->BeginPaint(client).FillRect(client, colors::Window);
  window->EndPaint();
  window->WaitUntilOnScreen();
  ASSERT_EQ(direct.PixelAt(*window, 15, 15), colors::Window);

  // Long enough that nothing sent from here on reaches the server before the first look.
  relay.SetDelay(std::chrono::milliseconds(300));
  const std::uint64_t before = relay.Replies();
  window->BeginPaint(client).FillRect({10, 10, 20, 20}, colors::SkyBlue);
  window->EndPaint();
  window->SetCursor(PointerShape::NoDrop);
  window->CapturePointer(true);
  window->CapturePointer(false);
  window->SetCursor(PointerShape::Arrow);
  EXPECT_EQ(direct.PixelAt(*window, 15, 15), colors::Window) << "EndPaint waited for the server";

  window->WaitUntilOnScreen();
  EXPECT_EQ(direct.PixelAt(*window, 15, 15), colors::SkyBlue);
  EXPECT_EQ(relay.Replies(), before + 1) << "painting, cursors and capture cost no reply";
}

// The writes are this thread's, counted by the kernel; the program's connection is the only one
// it writes to until a look through the direct connection. (With the sanitizers the count holds
// their own writes too: there only the screen is checked.)
TEST_F(PaintingOverALink, PaintsGoOutTogetherBeforeTheProgramWaitsForAnEvent) {
  ShowWhiteWindow();
  const WriteCount before = ThreadWrites();
  PaintTwoSquares();
  const WriteCount painted = ThreadWrites();
  Event event;
  while (platform->WaitEvent(event, 0)) {
  }
  const WriteCount waited = ThreadWrites();
  if (kThreadWritesExact) {
    EXPECT_EQ(painted.calls, before.calls) << "EndPaint wrote to the display";
    EXPECT_EQ(waited.calls, before.calls + 1) << "both paints in one write, before the wait";
  }
  EXPECT_TRUE(BothSquaresShow());
}

TEST_F(PaintingOverALink, FlushSendsTheStepsPaintsInOneWriteAndNothingWhenNothingIsNew) {
  ShowWhiteWindow();
  const WriteCount before = ThreadWrites();
  PaintTwoSquares();
  window->Flush();
  const WriteCount flushed = ThreadWrites();
  window->Flush();
  const WriteCount again = ThreadWrites();
  if (kThreadWritesExact) {
    EXPECT_EQ(flushed.calls, before.calls + 1) << "both paints in one write";
    EXPECT_EQ(again.calls, flushed.calls) << "a flush with nothing painted since";
  }
  EXPECT_TRUE(BothSquaresShow());
}

}  // namespace
}  // namespace ui::x11::testing
