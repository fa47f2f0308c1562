#include "ui/x11/atspi/AccessibilityBus.h"

#include <systemd/sd-bus.h>

#include <cstdlib>

namespace ui::x11::atspi {
namespace {

// A session bus that does not answer within this time counts as none.
constexpr std::uint64_t kCallTimeoutUs = 1000 * 1000;

constexpr const char* kBusName = "org.a11y.Bus";
constexpr const char* kBusPath = "/org/a11y/bus";

// Calls a method of org.a11y.Bus without starting the service: asking whether assistive
// technology is on must not launch the accessibility bus.
sd_bus_message* Call(sd_bus* session, const char* interface, const char* member,
                     const char* property) {
  sd_bus_message* call = nullptr;
  sd_bus_message* reply = nullptr;
  if (sd_bus_message_new_method_call(session, &call, kBusName, kBusPath, interface, member) < 0)
    return nullptr;
  sd_bus_message_set_auto_start(call, 0);
  if (property == nullptr || sd_bus_message_append(call, "ss", "org.a11y.Status", property) >= 0)
    sd_bus_call(session, call, kCallTimeoutUs, nullptr, &reply);
  sd_bus_message_unref(call);
  return reply;
}

bool StatusFlag(sd_bus* session, const char* property) {
  sd_bus_message* reply = Call(session, "org.freedesktop.DBus.Properties", "Get", property);
  int value = 0;
  const bool read = reply != nullptr && sd_bus_message_read(reply, "v", "b", &value) >= 0;
  sd_bus_message_unref(reply);
  return read && value != 0;
}

}  // namespace

std::string FindAccessibilityBus() {
  if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address != nullptr && *address)
    return address;
  sd_bus* session = nullptr;
  if (sd_bus_open_user(&session) < 0) return {};
  std::string address;
  if (StatusFlag(session, "IsEnabled") || StatusFlag(session, "ScreenReaderEnabled")) {
    sd_bus_message* reply = Call(session, kBusName, "GetAddress", nullptr);
    const char* text = nullptr;
    if (reply != nullptr && sd_bus_message_read(reply, "s", &text) >= 0 && text != nullptr)
      address = text;
    sd_bus_message_unref(reply);
  }
  sd_bus_flush_close_unref(session);
  return address;
}

}  // namespace ui::x11::atspi
