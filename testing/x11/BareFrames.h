// The yardstick for the window's drawing speed: the same frames the Start command shows (16 cell
// texts, the grid lines and the index line), drawn with plain Xlib and Xft, each frame flushed to
// the server and one XSync at the end, so that all of them are on the screen when Draw returns.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui::x11::testing {

class BareFrames {
 public:
  // Opens its own window on the named display, or on $DISPLAY when the name is empty.
  explicit BareFrames(const std::string& displayName = "");
  ~BareFrames();
  BareFrames(const BareFrames&) = delete;
  BareFrames& operator=(const BareFrames&) = delete;

  // Draws one frame per square, with "N= " and its number counted from 1.
  void Draw(const std::vector<std::array<std::int32_t, 16>>& squares);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ui::x11::testing
