// The program's copies on the seat's clipboard, through wl_data_device: the text is offered as
// UTF-8 text and written to every program that asks for it, without waiting on its reader.
// Offers of other programs' data are let go as they come, since the window pastes nothing.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <string>

namespace ui::wayland {

class Clipboard {
 public:
  Clipboard(wl_data_device_manager* manager, wl_seat* seat);
  ~Clipboard();
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;

  // Puts text on the clipboard for the user's input of serial.
  void Take(const std::string& text, std::uint32_t serial);
  // A program asks for the text: it goes into fd, which is closed after.
  void Send(int fd) const;
  // Another program's copy replaced ours.
  void Cancelled();

 private:
  wl_data_device_manager* manager_;
  wl_data_device* device_;
  wl_data_source* source_ = nullptr;
  std::string text_;
};

}  // namespace ui::wayland
