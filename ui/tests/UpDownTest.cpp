/*
 * Checks how an up-down turns requests and presses into a position, and when it calls its click
 * handler. The control keeps two numbers: the position, held within the range, and the known
 * position, which keeps a request as it was made. A press moves the position by one where the
 * range allows, runs the handler only if the result differs from the known position, and then
 * makes the two equal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/UpDown.h"

namespace ui {
namespace {

// An up-down of range 0 to 879 that records the position each click handler saw.
struct Browser {
  TUpDown arrows;
  std::vector<int> clicks;
  Browser() {
    arrows.SetMin(0);
    arrows.SetMax(879);
    // The handler captures this, so a Browser has to stay where it was constructed.
    arrows.OnClick = [this](TObject* sender, TUDBtnType) {
      EXPECT_EQ(sender, &arrows);
      clicks.push_back(arrows.Position());
    };
  }
};

TEST(UpDown, HoldsARequestedPositionWithinItsRangeAndKnowsTheRequest) {
  const struct {
    int requested, position;
  } cases[] = {{0, 0}, {5, 5}, {879, 879}, {880, 879}, {32767, 879}, {-1, 0}, {-32768, 0}};
  for (const auto& c : cases) {
    Browser browser;
    browser.arrows.SetPosition(static_cast<std::int16_t>(c.requested));
    EXPECT_EQ(browser.arrows.Position(), c.position) << c.requested;
    EXPECT_EQ(browser.arrows.KnownPosition(), c.requested) << c.requested;
  }
}

TEST(UpDown, ClickRunsOnlyWhenTheReportedPositionDiffersFromTheKnownOne) {
  const struct {
    int start;
    TUDBtnType press;
    int position;
    std::vector<int> clicks;
  } cases[] = {
      {0, TUDBtnType::btPrev, 0, {}},  // at the bottom, no wrap: nothing to report
      {0, TUDBtnType::btNext, 1, {1}},
      {880, TUDBtnType::btNext, 879, {879}},  // after a run: 879 differs from the known 880
      {880, TUDBtnType::btPrev, 878, {878}},
      {879, TUDBtnType::btNext, 879, {}},  // at the top, no wrap
      {400, TUDBtnType::btPrev, 399, {399}},
  };
  for (const auto& c : cases) {
    Browser browser;
    browser.arrows.SetPosition(static_cast<std::int16_t>(c.start));
    browser.arrows.Press(c.press);
    EXPECT_EQ(browser.arrows.Position(), c.position) << "from " << c.start;
    EXPECT_EQ(browser.clicks, c.clicks) << "from " << c.start;
    EXPECT_EQ(browser.arrows.KnownPosition(), c.position) << "from " << c.start;
  }
}

TEST(UpDown, RepeatedPressesWalkToTheEndAndStayThere) {
  Browser browser;
  browser.arrows.SetPosition(875);
  // Four presses reach 879; the other six change nothing, so the handler stays silent.
  for (int i = 0; i < 10; ++i) browser.arrows.Press(TUDBtnType::btNext);
  EXPECT_EQ(browser.clicks, (std::vector<int>{876, 877, 878, 879}));
  EXPECT_EQ(browser.arrows.Position(), 879);
}

}  // namespace
}  // namespace ui
