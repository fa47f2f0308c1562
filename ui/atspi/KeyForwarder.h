// Hands each key press and release to the registry's device event controller before the
// controls see it, as every toolkit does, so that a screen reader hears its own keys and can
// keep them from the window. Runs on the window's thread, over a connection of its own.
#pragma once

#include <cstdint>
#include <string>

#include "ui/atspi/AtspiBridge.h"
#include "ui/atspi/SdBus.h"

namespace ui::atspi {

class KeyForwarder {
 public:
  // How long a key waits for the registry's answer before it goes to the controls anyway: long
  // enough for a screen reader to decide, short enough that a slow or stopped registry never
  // freezes the window.
  static constexpr std::uint64_t AnswerWaitUs = 200000;

  explicit KeyForwarder(std::string address) : address_(std::move(address)) {}
  KeyForwarder(const KeyForwarder&) = delete;
  KeyForwarder& operator=(const KeyForwarder&) = delete;
  ~KeyForwarder();

  const std::string& Address() const { return address_; }
  // True when a listener consumed the key. False, after at most AnswerWaitUs, when the registry
  // does not answer, is gone, or the bus cannot be reached. Once the registry has let a key wait
  // out that time, the keys after it go straight to the controls, without a wait, until the
  // registry answers again; then they go to it first once more.
  bool Consumed(const KeyStroke& key);

 private:
  bool Connect();
  void Close();
  // After a key waited in vain: asks the registry for an answer that the next keys look for
  // without waiting.
  void AwaitRegistry();
  static int OnRegistryAnswer(sd_bus_message* reply, void* data, sd_bus_error* error);

  std::string address_;
  sd_bus* bus_ = nullptr;
  bool stalled_ = false;   // the registry let a key wait in vain and has not answered since
  bool awaiting_ = false;  // a call to the registry waits for its answer
};

}  // namespace ui::atspi
