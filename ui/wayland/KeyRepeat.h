// When a held key repeats on Wayland, where the client repeats keys itself: the first repeat
// after the compositor's delay, then as many a second as its rate says, on the caller's clock.
#pragma once

#include <cstdint>

namespace ui::wayland {

class KeyRepeat {
 public:
  // The compositor's repeat_info: repeats a second (0 for none), and milliseconds before the
  // first. A rate of 0 ends the repeat of the key held.
  void SetRate(int rate, int delayMs);
  // A press of a key that repeats makes it the one held; its release, or the end of the
  // keyboard's focus (Stop), ends the repeat.
  void Pressed(std::uint32_t key, std::int64_t nowMs);
  void Released(std::uint32_t key);
  void Stop() { key_ = 0; }

  // Milliseconds until the next repeat (0: due now), or -1 while no key repeats.
  int DueIn(std::int64_t nowMs) const;
  // The key whose repeat is due now, else 0; the next one is due an interval from now.
  std::uint32_t Take(std::int64_t nowMs);

 private:
  int rate_ = 25, delayMs_ = 600;  // until the compositor says
  std::uint32_t key_ = 0;
  std::int64_t dueAt_ = 0;
};

}  // namespace ui::wayland
