// Two shared-memory buffers of one size in one memfd: the compositor reads one while the program
// fills the other, and a buffer is filled again only after the compositor has released it.
#pragma once

#include <wayland-client.h>

#include <array>
#include <cstdint>

namespace ui::wayland {

struct ShmBuffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  bool busy = false;  // attached and not yet released by the compositor
};

class ShmBuffers {
 public:
  // Throws ui::PlatformError when the memory cannot be had.
  ShmBuffers(wl_shm* shm, int width, int height);
  ~ShmBuffers();
  ShmBuffers(const ShmBuffers&) = delete;
  ShmBuffers& operator=(const ShmBuffers&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // A buffer the compositor does not hold, or nullptr while it holds both.
  ShmBuffer* Free();

 private:
  int width_, height_;
  std::size_t size_ = 0;
  void* memory_ = nullptr;
  std::array<ShmBuffer, 2> buffers_;
};

}  // namespace ui::wayland
