// Finds the accessibility bus, only while assistive technology is on: AT_SPI_BUS_ADDRESS, else
// org.a11y.Bus on the session bus, whose org.a11y.Status says whether anything listens and
// announces when that changes (a screen reader started after the program).
#pragma once

#include <string>

#include "ui/atspi/BusWaits.h"
#include "ui/atspi/SdBus.h"

namespace ui::atspi {

class StatusWatch {
 public:
  StatusWatch() = default;
  ~StatusWatch();
  StatusWatch(const StatusWatch&) = delete;
  StatusWatch& operator=(const StatusWatch&) = delete;

  // Connects to the session bus and follows org.a11y.Status; false when there is no session bus
  // that answers in time, or stopFd becomes readable first.
  bool Open(int stopFd);
  // The accessibility bus's address while assistive technology is on, else an empty string.
  std::string EnabledAddress();
  // Waits until the status may have changed or stopFd becomes readable (true; stopFd is read
  // empty), or the session bus is gone (false).
  bool WaitForChange(int stopFd);

 private:
  static int OnStatusChanged(sd_bus_message* message, void* data, sd_bus_error* error);
  bool Flag(const char* property);
  sd_bus* session_ = nullptr;
  bool changed_ = false;
};

}  // namespace ui::atspi
