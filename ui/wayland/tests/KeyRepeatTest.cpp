// A held key on a clock that the test moves a millisecond at a time, as the wait loop would ask:
// its repeats come at the compositor's delay and rate, and end with the key or the focus.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/wayland/KeyRepeat.h"

namespace ui::wayland {
namespace {

constexpr std::uint32_t kRight = 114, kLeft = 113;  // xkb's keycodes of two arrows

// The times, from the press at 0, at which a key held for holdMs repeats.
std::vector<std::int64_t> RepeatTimes(KeyRepeat& repeat, int holdMs) {
  repeat.Pressed(kRight, 0);
  std::vector<std::int64_t> times;
  for (std::int64_t now = 0; now <= holdMs; ++now)
    if (repeat.Take(now) == kRight) times.push_back(now);
  repeat.Released(kRight);
  return times;
}

TEST(KeyRepeat, AHeldKeyRepeatsAfterTheDelayAtTheRateItIsGiven) {
  const struct {
    int rate, delayMs, holdMs;
    std::size_t repeats;
    std::int64_t first, second;
  } cases[] = {
      {25, 600, 1500, 23, 600, 640},  // sway's and weston's defaults: every 40 ms
      {40, 250, 1000, 31, 250, 275},  // every 25 ms
      {2, 100, 1000, 2, 100, 600},    // every 500 ms
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " a second after " << c.delayMs << " ms");
    KeyRepeat repeat;
    repeat.SetRate(c.rate, c.delayMs);
    const std::vector<std::int64_t> times = RepeatTimes(repeat, c.holdMs);
    ASSERT_EQ(times.size(), c.repeats);
    EXPECT_EQ(times[0], c.first);
    EXPECT_EQ(times[1], c.second);
  }
}

TEST(KeyRepeat, TheWaitIsTheTimeToTheNextRepeatAndNoneWhileNothingRepeats) {
  KeyRepeat repeat;
  repeat.SetRate(25, 600);
  EXPECT_EQ(repeat.DueIn(0), -1);
  repeat.Pressed(kRight, 1000);
  EXPECT_EQ(repeat.DueIn(1000), 600);
  EXPECT_EQ(repeat.DueIn(1700), 0) << "overdue";
  EXPECT_EQ(repeat.Take(1700), kRight);
  EXPECT_EQ(repeat.DueIn(1700), 40) << "counted from the repeat made late";
  repeat.Released(kRight);
  EXPECT_EQ(repeat.DueIn(1740), -1);
}

TEST(KeyRepeat, OnlyTheLastKeyPressedRepeatsUntilItsReleaseTheFocusOrARateOfNone) {
  KeyRepeat repeat;
  repeat.SetRate(25, 600);
  repeat.Pressed(kRight, 0);
  repeat.Pressed(kLeft, 100);
  repeat.Released(kRight);  // the earlier key: the later one goes on
  EXPECT_EQ(repeat.Take(700), kLeft);
  repeat.Released(kLeft);
  EXPECT_EQ(repeat.Take(800), 0u);

  repeat.Pressed(kLeft, 1000);
  repeat.Stop();  // the keyboard left the window
  EXPECT_EQ(repeat.Take(2000), 0u);

  repeat.Pressed(kLeft, 3000);
  repeat.SetRate(0, 600);  // the compositor turned repeating off
  EXPECT_EQ(repeat.Take(4000), 0u);
  repeat.Pressed(kLeft, 5000);
  EXPECT_EQ(repeat.DueIn(5000), -1);
}

}  // namespace
}  // namespace ui::wayland
