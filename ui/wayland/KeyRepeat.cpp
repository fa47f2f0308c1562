#include "ui/wayland/KeyRepeat.h"

namespace ui::wayland {

void KeyRepeat::SetRate(int rate, int delayMs) {
  rate_ = rate;
  delayMs_ = delayMs;
  if (rate <= 0) key_ = 0;
}

void KeyRepeat::Pressed(std::uint32_t key, std::int64_t nowMs) {
  if (rate_ <= 0) return;
  key_ = key;
  dueAt_ = nowMs + delayMs_;
}

void KeyRepeat::Released(std::uint32_t key) {
  if (key == key_) key_ = 0;
}

int KeyRepeat::DueIn(std::int64_t nowMs) const {
  if (key_ == 0) return -1;
  return dueAt_ > nowMs ? static_cast<int>(dueAt_ - nowMs) : 0;
}

// The interval counts from this repeat, not from when it was due: a loop held up by a long
// handler repeats once when it comes back, not in a burst.
std::uint32_t KeyRepeat::Take(std::int64_t nowMs) {
  if (DueIn(nowMs) != 0) return 0;
  dueAt_ = nowMs + 1000 / rate_;
  return key_;
}

}  // namespace ui::wayland
