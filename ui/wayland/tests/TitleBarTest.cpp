// The window's own title bar apart from the compositor: where its parts go at integer and
// fractional scales, and what presses, moves and releases by pointer and by touch ask for.
#include <gtest/gtest.h>

#include "ui/wayland/TitleBarGesture.h"
#include "ui/wayland/TitleBarLayout.h"

namespace ui::wayland {
namespace {

// EXPECT rather than ASSERT lets a wrong rectangle report all of its wrong sides at once. The
// failures name lines in here, so the caller's SCOPED_TRACE is what tells which case failed.
void ExpectRect(const Rect& r, int left, int top, int width, int height) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.width, width);
  EXPECT_EQ(r.height, height);
}

TEST(TitleBarLayout, ButtonsSitAtTheRightEndAndScaleWithTheWindow) {
  struct Case {
    int width, height, scale;
    Rect minimize, close;
    int line;
  };
  const Case cases[] = {
      {158, 37, 120, {98, 6, 24, 24}, {128, 6, 24, 24}, 1},
      {237, 57, 180, {147, 9, 36, 36}, {192, 9, 36, 36}, 2},  // 1.5: 36-pixel buttons, 9 apart
      {316, 74, 240, {196, 12, 48, 48}, {256, 12, 48, 48}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    const TitleBarLayout layout = LayOutTitleBar(c.width, c.height, c.scale, 40, 17);
    ExpectRect(layout.minimize, c.minimize.left, c.minimize.top, c.minimize.width,
               c.minimize.height);
    ExpectRect(layout.close, c.close.left, c.close.top, c.close.width, c.close.height);
    EXPECT_EQ(layout.line, c.line);
  }
}

TEST(TitleBarLayout, TitleIsCentredWhereItFitsElseMovedLeftOfTheButtonsElseClippedThere) {
  struct Case {
    int width, textWidth, titleX;
  };
  // At width 158 minimize starts at 98, so the title's room ends at 92. Centred, 68 pixels of text
  // would run from 45 to 113, so it starts at 92 - 68 = 24 instead. With 200 pixels that would be
  // -108, and the left margin of 6 holds.
  const Case cases[] = {
      {400, 68, 166},  // centred in the whole bar
      {158, 68, 24},   // centred it would run under minimize: it ends 6 pixels before it
      {158, 200, 6},   // wider than the room: from its left edge, clipped at the room's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " " << c.textWidth);
    const TitleBarLayout layout = LayOutTitleBar(c.width, 37, 120, c.textWidth, 17);
    EXPECT_EQ(layout.titleX, c.titleX);
    EXPECT_EQ(layout.titleY, 9);
    EXPECT_EQ(layout.title.left, 6);
    EXPECT_EQ(layout.title.Right(), layout.minimize.left - 6);
  }
}

TEST(TitleBarLayout, PartUnderAPixelTakesTheButtonsWholeColumns) {
  const TitleBarLayout layout = LayOutTitleBar(158, 37, 120, 68, 17);
  // Above and below a button still counts as the button, as at {121, 0} and {128, 36}, though it
  // is drawn only from 6 to 30. Right edges are exclusive: minimize covers columns 98 to 121. The
  // gap between the buttons and the margin after close belong to the title.
  const std::pair<Point, TitleBarPart> cases[] = {
      {{0, 0}, TitleBarPart::Title},      {{97, 18}, TitleBarPart::Title},
      {{98, 18}, TitleBarPart::Minimize}, {{121, 0}, TitleBarPart::Minimize},
      {{122, 18}, TitleBarPart::Title},   {{128, 36}, TitleBarPart::Close},
      {{151, 18}, TitleBarPart::Close},   {{152, 18}, TitleBarPart::Title},
      {{158, 18}, TitleBarPart::None},    {{20, 37}, TitleBarPart::None},
      {{-1, 10}, TitleBarPart::None},
  };
  for (const auto& [at, part] : cases) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    EXPECT_EQ(PartAt(layout, at), part);
  }
}

TEST(TitleBarLayout, ScaledLengthsRoundToWholePixelsAndNeverVanish) {
  EXPECT_EQ(ScaledLength(37, 120), 37);
  // A half rounds up.
  EXPECT_EQ(ScaledLength(37, 180), 56);  // 55.5
  EXPECT_EQ(ScaledLength(37, 150), 46);  // 46.25
  EXPECT_EQ(ScaledLength(1, 150), 1);
  // A quarter of a pixel would round to 0; the least length is 1.
  EXPECT_EQ(ScaledLength(1, 30), 1);
}

using Part = TitleBarPart;
using Action = TitleBarAction;

TEST(TitleBarGesture, PointerMovesFromTheTitleAtOnceAndRightPressOpensTheMenu) {
  // One gesture takes all four presses with no Release between them, so a press must not depend on
  // the earlier one having ended.
  TitleBarGesture gesture;
  EXPECT_EQ(gesture.Press(Part::Title, true, false, {10, 10}, 0), Action::Move);
  EXPECT_EQ(gesture.DueIn(0), -1);
  EXPECT_EQ(gesture.Press(Part::Title, false, false, {10, 10}, 0), Action::WindowMenu);
  EXPECT_EQ(gesture.Press(Part::Close, false, false, {130, 10}, 0), Action::None);
  EXPECT_EQ(gesture.Press(Part::None, true, false, {-5, 10}, 0), Action::None);
}

TEST(TitleBarGesture, AButtonActsWhenReleasedOverItselfOnly) {
  struct Case {
    Part pressed, releasedOver;
    Action action;
  };
  const Case cases[] = {
      {Part::Close, Part::Close, Action::Close},
      {Part::Minimize, Part::Minimize, Action::Minimize},
      {Part::Close, Part::Minimize, Action::None},
      {Part::Minimize, Part::Title, Action::None},
      {Part::Close, Part::None, Action::None},
  };
  for (bool touch : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "touch " << touch << " part " << int(c.pressed) << " "
                                      << int(c.releasedOver));
      TitleBarGesture gesture;
      EXPECT_EQ(gesture.Press(c.pressed, true, touch, {0, 0}, 0), Action::None);
      EXPECT_EQ(gesture.Pressed(), c.pressed);
      // Motion comes before Release because Pressed follows the part last moved over, while the
      // action depends on the part given to Release.
      EXPECT_EQ(gesture.Motion(c.releasedOver, {0, 0}), Action::None);
      // Drawn pressed only while still over the button.
      EXPECT_EQ(gesture.Pressed(), c.pressed == c.releasedOver ? c.pressed : Part::None);
      EXPECT_EQ(gesture.Release(c.releasedOver), c.action);
      EXPECT_EQ(gesture.Pressed(), Part::None);
    }
  }
}

TEST(TitleBarGesture, TouchOnTheTitleMovesOnceTheFingerMovesPastTheThreshold) {
  TitleBarGesture gesture(8);
  EXPECT_EQ(gesture.Press(Part::Title, true, true, {50, 20}, 1000), Action::None);
  // Each axis is measured by itself and must exceed 8: this diagonal is over 11 pixels long and
  // still no move, while 9 along x alone is one.
  EXPECT_EQ(gesture.Motion(Part::Title, {58, 12}), Action::None);  // 8 each way: not yet
  EXPECT_EQ(gesture.Motion(Part::Title, {59, 20}), Action::Move);
  EXPECT_EQ(gesture.DueIn(1600), -1);  // a move is no long press any more
  EXPECT_EQ(gesture.Tick(1600), Action::None);
  EXPECT_EQ(gesture.Release(Part::Title), Action::None);
}

TEST(TitleBarGesture, TouchHeldStillOpensTheMenuAfterHalfASecondOnce) {
  TitleBarGesture gesture(8);
  gesture.Press(Part::Title, true, true, {50, 20}, 1000);
  // A drift within the threshold neither cancels the long press nor restarts it: it stays due at
  // 1000 + 500, which is 400 away at 1100.
  gesture.Motion(Part::Title, {53, 22});
  EXPECT_EQ(gesture.DueIn(1100), 400);
  EXPECT_EQ(gesture.Tick(1499), Action::None);
  EXPECT_EQ(gesture.DueIn(1500), 0);
  EXPECT_EQ(gesture.Tick(1500), Action::WindowMenu);
  EXPECT_EQ(gesture.Tick(2500), Action::None);
  EXPECT_EQ(gesture.Motion(Part::Title, {90, 20}), Action::None);  // no move after the menu
}

TEST(TitleBarGesture, TouchLiftedOrCancelledBeforeHalfASecondAsksNothing) {
  TitleBarGesture lifted, cancelled;
  lifted.Press(Part::Title, true, true, {50, 20}, 1000);
  EXPECT_EQ(lifted.Release(Part::Title), Action::None);
  // At 2000 the long press would be overdue, so None shows that the release ended it.
  EXPECT_EQ(lifted.Tick(2000), Action::None);
  cancelled.Press(Part::Close, true, true, {130, 20}, 1000);
  // Cancel forgets the pressed button too, so even a release over that same button does not close
  // the window.
  cancelled.Cancel();
  EXPECT_EQ(cancelled.Hovered(), Part::None);
  EXPECT_EQ(cancelled.Release(Part::Close), Action::None);
}

}  // namespace
}  // namespace ui::wayland
