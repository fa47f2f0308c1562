/*
 * Offers copied text as the seat's selection and answers the programs that ask for it. Take stores
 * the text and publishes a new source; the compositor's events then reach Send through
 * kSourceListener until Cancelled drops both source and text. The listeners hold the Clipboard's
 * address as their data, so the object must not move while its source and device exist.
 */
#include "ui/wayland/Clipboard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace ui::wayland {
namespace {

// The names programs ask for text by: the MIME type, then those X programs know.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "TEXT", "STRING",
                                      "text/plain"};

Clipboard& ClipboardOf(void* data) {
  return *static_cast<Clipboard*>(data);
}

// The entries go by position: target, send, cancelled, then three for drag and drop. The empty
// ones are needed because libwayland aborts on an event whose handler is null.
const wl_data_source_listener kSourceListener = {
    [](void*, wl_data_source*, const char*) {},
    [](void* d, wl_data_source*, const char*, std::int32_t fd) { ClipboardOf(d).Send(fd); },
    [](void* d, wl_data_source*) { ClipboardOf(d).Cancelled(); },
    [](void*, wl_data_source*) {},
    [](void*, wl_data_source*) {},
    [](void*, wl_data_source*, std::uint32_t) {},
};

const wl_data_device_listener kDeviceListener = {
    [](void*, wl_data_device*, wl_data_offer*) {},
    [](void*, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
       wl_data_offer* offer) {
      if (offer != nullptr) wl_data_offer_destroy(offer);
    },
    [](void*, wl_data_device*) {},
    [](void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
    [](void*, wl_data_device*) {},
    [](void*, wl_data_device*, wl_data_offer* offer) {
      // The selection event carries a null offer when the clipboard is empty.
      if (offer != nullptr) wl_data_offer_destroy(offer);
    },
};

}  // namespace

Clipboard::Clipboard(wl_data_device_manager* manager, wl_seat* seat)
    : manager_(manager), device_(wl_data_device_manager_get_data_device(manager, seat)) {
  wl_data_device_add_listener(device_, &kDeviceListener, this);
}

Clipboard::~Clipboard() {
  if (source_ != nullptr) wl_data_source_destroy(source_);
  wl_data_device_release(device_);
}

void Clipboard::Take(const std::string& text, std::uint32_t serial) {
  // Once destroyed, the old source delivers no more events, so a late cancellation of it cannot
  // reach Cancelled and clear the new text.
  if (source_ != nullptr) wl_data_source_destroy(source_);
  text_ = text;
  source_ = wl_data_device_manager_create_data_source(manager_);
  wl_data_source_add_listener(source_, &kSourceListener, this);
  for (const char* type : kTextTypes) wl_data_source_offer(source_, type);
  wl_data_device_set_selection(device_, source_, serial);
}

// The texts copied are a few hundred bytes, which a pipe takes whole: the write does not wait
// for the reader, and a reader that has gone costs nothing (its SIGPIPE is taken back).
void Clipboard::Send(int fd) const {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  sigset_t brokenPipe, previous;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  // Blocked before the write, so that a closed reader leaves SIGPIPE pending on this thread and
  // write returns EPIPE instead of the process ending.
  pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);
  if (write(fd, text_.data(), text_.size()) < 0 && errno == EPIPE) {
    const timespec now{};
    // The zero timeout takes the pending signal without waiting. This must precede restoring the
    // mask, which would otherwise deliver it.
    sigtimedwait(&brokenPipe, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  close(fd);
}

void Clipboard::Cancelled() {
  if (source_ != nullptr) wl_data_source_destroy(source_);
  source_ = nullptr;
  text_.clear();
}

}  // namespace ui::wayland
