// How many actions that assistive technology asks for may wait or run at once: a screen
// reader's presses are answered at once, but never pile up work ahead of the user's own input.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ui/Accessible.h"

namespace ui {

// The most requests of one action on node that may wait or run at the same time: one press,
// focus or value (a later value replaces a waiting one), and as many steps of an arrow as there
// are positions left to step in its direction.
inline int MostOutstanding(const AccessibleNode& node, AccessibleAction action) {
  std::int64_t left = 1;
  if (action == AccessibleAction::Increment) left = std::int64_t{node.maximum} - node.value;
  if (action == AccessibleAction::Decrement) left = std::int64_t{node.value} - node.minimum;
  return static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
}

}  // namespace ui
