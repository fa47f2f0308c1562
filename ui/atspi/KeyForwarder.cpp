#include "ui/atspi/KeyForwarder.h"

#include <cerrno>

#include "ui/atspi/BridgeImpl.h"
#include "ui/atspi/BusWaits.h"

namespace ui::atspi {

KeyForwarder::~KeyForwarder() {
  Close();
}

bool KeyForwarder::Connect() {
  if (bus_ != nullptr) return true;
  if (Sd().sd_bus_new(&bus_) < 0) return false;
  if (Sd().sd_bus_set_address(bus_, address_.c_str()) < 0 ||
      Sd().sd_bus_set_bus_client(bus_, 1) < 0 || Sd().sd_bus_start(bus_) < 0 ||
      // A bus daemon that does not answer holds a key no longer than the registry may.
      !WaitUntilReady(bus_, -1, static_cast<int>(AnswerWaitUs / 1000))) {
    Close();
    return false;
  }
  return true;
}

void KeyForwarder::Close() {
  stalled_ = false;
  awaiting_ = false;
  if (bus_ != nullptr) CloseBus(bus_);
  bus_ = nullptr;
}

void KeyForwarder::AwaitRegistry() {
  stalled_ = true;
  if (awaiting_) return;
  // Any answer will do: Ping, which every connection answers. With sd-bus's own time limit,
  // since only the next key looks for the answer; the call goes with the connection.
  awaiting_ = Sd().sd_bus_call_method_async(bus_, nullptr, "org.a11y.atspi.Registry",
                                            "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer",
                                            "Ping", OnRegistryAnswer, this, "") >= 0;
}

int KeyForwarder::OnRegistryAnswer(sd_bus_message* reply, void* data, sd_bus_error*) {
  auto& forwarder = *static_cast<KeyForwarder*>(data);
  forwarder.awaiting_ = false;
  // sd-bus answers a call that ran out of time itself; the registry is still silent then.
  const sd_bus_error* answer = Sd().sd_bus_message_get_error(reply);
  if (answer != nullptr && Sd().sd_bus_error_has_name(answer, SD_BUS_ERROR_NO_REPLY))
    forwarder.AwaitRegistry();
  else
    forwarder.stalled_ = false;
  return 0;
}

bool KeyForwarder::Consumed(const KeyStroke& key) {
  if (!Connect()) return false;
  if (stalled_) {
    // Whatever has come in by now, without waiting: the registry's answer ends the detour.
    if (!ProcessAll(bus_)) {
      Close();
      return false;
    }
    if (stalled_) return false;
  }
  sd_bus_message* call = nullptr;
  if (Sd().sd_bus_message_new_method_call(
          bus_, &call, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry/deviceeventcontroller",
          "org.a11y.atspi.DeviceEventController", "NotifyListenersSync") < 0)
    return false;
  // A registry that is gone is not started again for a key press.
  Sd().sd_bus_message_set_auto_start(call, 0);
  int consumed = 0;
  sd_bus_message* reply = nullptr;
  // Every field as a signed 32-bit number, as toolkits send it: the registry's reader takes
  // integers, and refuses unsigned ones although it declares them.
  int result = Sd().sd_bus_message_append(
      call, "(uiiiisb)", key.press ? 0u : 1u, static_cast<std::int32_t>(key.keysym),
      static_cast<std::int32_t>(key.keycode), static_cast<std::int32_t>(key.modifiers),
      static_cast<std::int32_t>(key.time), key.text.c_str(), key.isText ? 1 : 0);
  if (result >= 0) result = Sd().sd_bus_call(bus_, call, AnswerWaitUs, nullptr, &reply);
  if (result >= 0 && Sd().sd_bus_message_read(reply, "b", &consumed) < 0) consumed = 0;
  Sd().sd_bus_message_unref(reply);
  Sd().sd_bus_message_unref(call);
  // Nobody else reads this connection: what the bus sent it meanwhile (its name) is dropped.
  if (bus_ != nullptr) ProcessAll(bus_);
  // A broken connection is opened again for the next key; a refused or unanswered call keeps it.
  if (result == -ENOTCONN || result == -ECONNRESET || result == -EPIPE || result == -ESHUTDOWN)
    Close();
  else if (result == -ETIMEDOUT)
    AwaitRegistry();
  return consumed != 0;
}

bool BridgeImpl::KeyConsumed(const KeyStroke& key) {
  if (!listening_) return false;
  std::string address;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    address = address_;
  }
  if (keys_ == nullptr || keys_->Address() != address)
    keys_ = std::make_unique<KeyForwarder>(address);
  return keys_->Consumed(key);
}

}  // namespace ui::atspi
