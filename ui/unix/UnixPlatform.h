// The base of both Unix platforms (X11 and Wayland): the one wait for the display server's events
// and a screen reader's actions, with the steps where the backends differ as their hooks, and the
// services that both answer alike.
#pragma once

#include <cstdint>
#include <string>

#include "ui/Platform.h"
#include "ui/unix/InputTurns.h"
#include "ui/unix/ReaderRequests.h"

namespace ui::unixdesktop {

class UnixPlatform : public Platform {
 public:
  // The user's input and a screen reader's actions take turns (InputTurns); between them the
  // wait polls the display's descriptor beside the bridge's wake descriptor.
  bool WaitEvent(Event& event, int timeoutMs) final;
  std::int64_t NowMs() final;
  std::string ExecutablePath() final;
  // The Unix desktops have no colours of their own for programs like this one.
  Color SystemColorValue(SystemColor name) final;
  std::string DecimalSeparator() final;

 protected:
  // The bridge whose actions the wait takes.
  virtual ReaderRequests& Reader() = 0;
  // The connection's descriptor, readable when the display server has sent something.
  virtual int DisplayFd() = 0;
  // A descriptor of the backend's own that the wait polls beside it (the desktop's settings on
  // a bus), and the poll events it waits for; -1 for none. FinishWait handles what it brings.
  virtual int OwnFd(short& events);
  // The display server's next event that is there without waiting, if any.
  virtual bool NextWindowEvent(Event& event) = 0;
  // Whether a window this platform made still exists.
  virtual bool WindowExists(const NativeWindow* window) const = 0;
  // Just before the wait, which may end sooner than waitMs for a timer of the backend's own.
  // False when events came in meanwhile: they are taken first, and the wait begins again.
  virtual bool PrepareWait(int& waitMs);
  // Just after it: reads what the server sent (displayReady), or gives the read up. True when
  // events of the display server wait to be taken.
  virtual bool FinishWait(bool displayReady);

 private:
  InputTurns turns_{[this](const NativeWindow* window) { return WindowExists(window); }};
};

// Whether windows, a map from the display server's ids to the platform's windows, holds window.
template <typename Windows>
bool HoldsWindow(const Windows& windows, const NativeWindow* window) {
  for (const auto& entry : windows)
    if (entry.second == window) return true;
  return false;
}

}  // namespace ui::unixdesktop
