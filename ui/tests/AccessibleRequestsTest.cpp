// The queue of screen-reader actions that both bridges keep: what a new request adds, replaces or
// leaves out while others of its kind wait or run, and what a gone window leaves behind.
#include <gtest/gtest.h>

#include <vector>

#include "ui/AccessibleRequests.h"

namespace ui {
namespace {

// Stands for two windows; the queue only compares the pointers.
NativeWindow* const kWindow = reinterpret_cast<NativeWindow*>(0x10);
NativeWindow* const kOtherWindow = reinterpret_cast<NativeWindow*>(0x20);

AccessibleNode Arrows(int value, int minimum, int maximum) {
  AccessibleNode node;
  node.hasValue = true;
  node.value = value;
  node.minimum = minimum;
  node.maximum = maximum;
  return node;
}

AccessibleRequest Ask(AccessibleAction action, int value = 0) {
  AccessibleRequest request;
  request.node = 3;
  request.action = action;
  request.value = value;
  return request;
}

// Offers request n times; how many entries it added.
int Offer(AccessibleRequestQueue& queue, NativeWindow* window, const AccessibleRequest& request,
          const AccessibleNode& node, int times) {
  int added = 0;
  for (int i = 0; i < times; ++i) {
    if (queue.Absorbs(window, request, node)) continue;
    queue.Add(window, request);
    ++added;
  }
  return added;
}

TEST(AccessibleRequestQueue, AddsOnlyWhatMayWaitOrRun) {
  const AccessibleNode button;
  const struct {
    const char* what;
    AccessibleAction action;
    AccessibleNode node;
    int added;
  } cases[] = {
      {"presses of a button", AccessibleAction::Press, button, 1},
      {"focus", AccessibleAction::Focus, button, 1},
      {"steps right with 2 positions left", AccessibleAction::Increment, Arrows(877, 0, 879), 2},
      {"steps left with 5 positions left", AccessibleAction::Decrement, Arrows(5, 0, 879), 5},
      {"steps right at the end", AccessibleAction::Increment, Arrows(879, 0, 879), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AccessibleRequestQueue queue;
    EXPECT_EQ(Offer(queue, kWindow, Ask(c.action), c.node, 100), c.added);
    // Another window's requests are counted on their own.
    EXPECT_EQ(Offer(queue, kOtherWindow, Ask(c.action), c.node, 100), c.added);
  }
}

TEST(AccessibleRequestQueue, ARunningRequestCountsUntilDoneAndALaterValueReplacesAWaitingOne) {
  const AccessibleNode button;
  AccessibleRequestQueue queue;
  ASSERT_EQ(Offer(queue, kWindow, Ask(AccessibleAction::Press), button, 1), 1);
  AccessibleRequestQueue::Entry taken;
  ASSERT_TRUE(queue.Take(taken));
  EXPECT_EQ(taken.window, kWindow);
  EXPECT_EQ(Offer(queue, kWindow, Ask(AccessibleAction::Press), button, 3), 0) << "still running";
  queue.Done();
  EXPECT_EQ(Offer(queue, kWindow, Ask(AccessibleAction::Press), button, 3), 1);

  const AccessibleNode arrows = Arrows(0, 0, 879);
  EXPECT_EQ(Offer(queue, kWindow, Ask(AccessibleAction::SetValue, 10), arrows, 1), 1);
  EXPECT_EQ(Offer(queue, kWindow, Ask(AccessibleAction::SetValue, 20), arrows, 1), 0);
  std::vector<AccessibleRequest> order;
  while (queue.Take(taken)) order.push_back(taken.request);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].action, AccessibleAction::Press);
  EXPECT_EQ(order[1].action, AccessibleAction::SetValue);
  EXPECT_EQ(order[1].value, 20);
}

TEST(AccessibleRequestQueue, AGoneWindowLeavesNothingWaitingOrRunning) {
  const AccessibleNode button;
  AccessibleRequestQueue queue;
  Offer(queue, kWindow, Ask(AccessibleAction::Press), button, 1);
  AccessibleRequestQueue::Entry taken;
  ASSERT_TRUE(queue.Take(taken));
  Offer(queue, kWindow, Ask(AccessibleAction::Focus), button, 1);
  Offer(queue, kOtherWindow, Ask(AccessibleAction::Press), button, 1);
  queue.Forget(kWindow);
  ASSERT_TRUE(queue.Take(taken));
  EXPECT_EQ(taken.window, kOtherWindow);
  EXPECT_FALSE(queue.Take(taken));
  // The press that ran for the gone window no longer holds back a new one.
  EXPECT_EQ(Offer(queue, kWindow, Ask(AccessibleAction::Press), button, 1), 1);
}

}  // namespace
}  // namespace ui
