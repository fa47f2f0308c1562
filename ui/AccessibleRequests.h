// How many actions that assistive technology asks for may wait or run at once, and the queue
// that holds them so: a screen reader's presses are answered at once, but never pile up work
// ahead of the user's own input. Both screen-reader bridges keep their requests in it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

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

class NativeWindow;

// The actions waiting for a window's thread and those it has taken and not yet finished, each
// with the window it is for. Not locked: the bridge that holds it guards it.
class AccessibleRequestQueue {
 public:
  struct Entry {
    NativeWindow* window = nullptr;
    AccessibleRequest request;
  };

  // Whether request for window, on node, is taken care of without a new entry: a value replaces
  // one that waits, and nothing is added beyond what MostOutstanding allows.
  bool Absorbs(NativeWindow* window, const AccessibleRequest& request, const AccessibleNode& node) {
    const auto same = [&](const Entry& e) {
      return e.window == window && e.request.node == request.node &&
             e.request.action == request.action;
    };
    const auto waiting = std::find_if(waiting_.begin(), waiting_.end(), same);
    if (request.action == AccessibleAction::SetValue && waiting != waiting_.end()) {
      waiting->request.value = request.value;
      return true;
    }
    const auto outstanding = std::count_if(waiting_.begin(), waiting_.end(), same) +
                             std::count_if(running_.begin(), running_.end(), same);
    return outstanding >= MostOutstanding(node, request.action);
  }
  void Add(NativeWindow* window, const AccessibleRequest& request) {
    waiting_.push_back({window, request});
  }
  // Hands the oldest waiting entry to the window's thread, which runs it until Done.
  bool Take(Entry& entry) {
    if (waiting_.empty()) return false;
    entry = waiting_.front();
    waiting_.pop_front();
    running_.push_back(entry);
    return true;
  }
  // The window's thread finished what it took: it waits for its next event.
  void Done() { running_.clear(); }
  // Drops every entry for window, which is gone.
  void Forget(NativeWindow* window) {
    const auto forWindow = [&](const Entry& e) { return e.window == window; };
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), forWindow), waiting_.end());
    running_.erase(std::remove_if(running_.begin(), running_.end(), forWindow), running_.end());
  }

 private:
  std::deque<Entry> waiting_;
  std::vector<Entry> running_;
};

}  // namespace ui
