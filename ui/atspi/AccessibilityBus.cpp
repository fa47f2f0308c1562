#include "ui/atspi/AccessibilityBus.h"

#include <cstdint>

#include "ui/unix/UnixDesktop.h"

namespace ui::atspi {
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
  if (Sd().sd_bus_message_new_method_call(session, &call, kBusName, kBusPath, interface, member) <
      0)
    return nullptr;
  Sd().sd_bus_message_set_auto_start(call, 0);
  if (property == nullptr ||
      Sd().sd_bus_message_append(call, "ss", "org.a11y.Status", property) >= 0)
    Sd().sd_bus_call(session, call, kCallTimeoutUs, nullptr, &reply);
  Sd().sd_bus_message_unref(call);
  return reply;
}

}  // namespace

StatusWatch::~StatusWatch() {
  CloseBus(session_);
}

bool StatusWatch::Open(int stopFd) {
  if (Sd().sd_bus_open_user(&session_) < 0 || !WaitUntilReady(session_, stopFd, kConnectLimitMs))
    return false;
  // Subscribed before the first look, so that no change between the two is missed: the status
  // changing, and the accessibility bus service starting (with assistive technology on already).
  return Sd().sd_bus_match_signal(session_, nullptr, nullptr, kBusPath,
                                  "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                  OnStatusChanged, this) >= 0 &&
         Sd().sd_bus_add_match(session_, nullptr,
                               "type='signal',sender='org.freedesktop.DBus',"
                               "member='NameOwnerChanged',arg0='org.a11y.Bus'",
                               OnStatusChanged, this) >= 0;
}

int StatusWatch::OnStatusChanged(sd_bus_message*, void* data, sd_bus_error*) {
  static_cast<StatusWatch*>(data)->changed_ = true;
  return 0;
}

bool StatusWatch::Flag(const char* property) {
  sd_bus_message* reply = Call(session_, "org.freedesktop.DBus.Properties", "Get", property);
  int value = 0;
  const bool read = reply != nullptr && Sd().sd_bus_message_read(reply, "v", "b", &value) >= 0;
  Sd().sd_bus_message_unref(reply);
  return read && value != 0;
}

std::string StatusWatch::EnabledAddress() {
  if (!Flag("IsEnabled") && !Flag("ScreenReaderEnabled")) return {};
  std::string address;
  sd_bus_message* reply = Call(session_, kBusName, "GetAddress", nullptr);
  const char* text = nullptr;
  if (reply != nullptr && Sd().sd_bus_message_read(reply, "s", &text) >= 0 && text != nullptr)
    address = text;
  Sd().sd_bus_message_unref(reply);
  return address;
}

bool StatusWatch::WaitForChange(int stopFd) {
  changed_ = false;
  while (true) {
    if (!ProcessAll(session_)) return false;
    if (changed_) return true;
    if (WaitForBusOrStop(session_, stopFd, -1)) {
      unixdesktop::DrainWake(stopFd);
      return true;
    }
  }
}

}  // namespace ui::atspi
