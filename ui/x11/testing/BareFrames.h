// The yardstick for the window's drawing speed: the same frames the Start command shows (16 cell
// texts, the grid lines and the index line), drawn with plain Xlib and Xft, one XSync a frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ui::x11::testing {

class BareFrames {
 public:
  BareFrames();  // opens its own window on the display
  ~BareFrames();
  BareFrames(const BareFrames&) = delete;
  BareFrames& operator=(const BareFrames&) = delete;

  // Draws one frame per square, with "N= " and its number counted from 1.
  void Draw(const std::vector<std::array<std::int32_t, 16>>& squares);
  // Only the round trips: one XSync per frame and nothing drawn, the floor under both loops.
  void SyncOnly(int frames);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ui::x11::testing
