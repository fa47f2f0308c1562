// The screen-reader bridge of the Linux backends: publishes the forms' accessible snapshots on the
// AT-SPI2 accessibility bus and serves the screen reader's requests from them on a thread of its
// own, so that a screen reader never waits for the window's thread. Actions come back to the
// window's thread as events, which the Unix platforms' wait takes (ui/unix/ReaderRequests.h). No
// D-Bus header here: the bus lives in AtspiBridge.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/Platform.h"
#include "ui/unix/ReaderRequests.h"

namespace ui::atspi {

// A key press or release as the registry's device event controller takes it.
struct KeyStroke {
  bool press = true;
  std::uint32_t keysym = 0;
  std::uint32_t keycode = 0;
  std::uint32_t modifiers = 0;  // the X modifier state
  std::uint32_t time = 0;       // the X server's time of the event, in milliseconds
  std::string text;             // the key's text, or its keysym's name for a key without one
  bool isText = false;          // the key types text
};

class Bridge : public unixdesktop::ReaderRequests {
 public:
  // Starts the bridge's thread, which connects only when assistive technology is on (the
  // session bus's org.a11y.Status, or AT_SPI_BUS_ADDRESS set) and otherwise ends at once,
  // silently. Without any bus configured it starts no thread at all.
  static std::shared_ptr<Bridge> Start();
  virtual ~Bridge() = default;
  // The window's thread, at the program's end: asks the bridge's thread to end and waits for it
  // half a second at most; a thread stuck in a bus that does not answer is left behind.
  virtual void Stop() = 0;

  // True once the bridge is registered with the accessibility bus. Any thread.
  virtual bool Listening() const = 0;

  // The window's thread: a window to publish; returns its slot. Unregisters in RemoveWindow.
  virtual int AddWindow(NativeWindow* window) = 0;
  virtual void RemoveWindow(int slot) = 0;
  // The window's thread: a form's new snapshot; clientOrigin is the client area's position on
  // the screen, for screen coordinates.
  virtual void Publish(int slot, const AccessibleUpdate& update, Point clientOrigin) = 0;
  // The window's thread: the window moved; its client area is now at clientOrigin.
  virtual void MoveWindow(int slot, Point clientOrigin) = 0;
  // The window's thread: hands a key to the screen reader first, while the bridge listens.
  // True when the screen reader took it, and the controls must not see it. Waits a short
  // moment at most.
  virtual bool KeyConsumed(const KeyStroke& key) = 0;
};

}  // namespace ui::atspi
