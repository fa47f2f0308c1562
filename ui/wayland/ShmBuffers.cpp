/*
 * Lays equal buffers end to end in one memfd, mapped here for drawing and shared with the
 * compositor through a pool. Free hands out the first buffer not marked busy; the release event
 * clears that mark, and whoever attaches a buffer has to set it. The size is fixed at
 * construction.
 */
#include "ui/wayland/ShmBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include "ui/Exception.h"

namespace ui::wayland {
namespace {

void OnRelease(void* data, wl_buffer*) {
  static_cast<ShmBuffer*>(data)->busy = false;
}
const wl_buffer_listener kBufferListener = {OnRelease};

}  // namespace

ShmBuffers::ShmBuffers(wl_shm* shm, int width, int height) : width_(width), height_(height) {
  // Four bytes a pixel: 300 by 200 gives a stride of 1200, 240000 bytes a buffer and 480000 in
  // all, the second buffer starting at 240000.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::size_t one = stride * static_cast<std::size_t>(height);
  size_ = one * buffers_.size();
  const int fd = memfd_create("veltrum-window", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) {
    if (fd >= 0) close(fd);
    throw PlatformError("cannot make the window's shared memory");
  }
  memory_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory_ == MAP_FAILED) {
    close(fd);
    throw PlatformError("cannot map the window's shared memory");
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size_));
  for (std::size_t i = 0; i < buffers_.size(); ++i) {
    ShmBuffer& b = buffers_[i];
    b.pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(memory_) + i * one);
    b.buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * one), width, height,
                                         static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
  }
  // The buffers keep the pool's memory alive for the compositor and the mapping keeps it here, so
  // the pool and the descriptor can go.
  wl_shm_pool_destroy(pool);
  close(fd);
}

ShmBuffers::~ShmBuffers() {
  for (ShmBuffer& b : buffers_) wl_buffer_destroy(b.buffer);
  munmap(memory_, size_);
}

ShmBuffer* ShmBuffers::Free() {
  for (ShmBuffer& b : buffers_)
    if (!b.busy) return &b;
  return nullptr;
}

}  // namespace ui::wayland
