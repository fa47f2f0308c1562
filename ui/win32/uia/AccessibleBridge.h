// One window's bridge to screen readers: answers WM_GETOBJECT with the window's UI Automation
// provider or its Active Accessibility object, keeps the form's newest snapshot for them to read
// from any thread, raises the events for its changes, and queues their actions for the window.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "ui/Accessible.h"
#include "ui/AccessibleRequests.h"
#include "ui/Platform.h"
#include "ui/win32/uia/ComHeaders.h"

namespace ui::win32 {

// Posted to the window for each action a screen reader's thread queues: the window's thread
// then takes the next one from the bridge.
constexpr UINT AccessibleRequestMessage = WM_APP + 0x0A11;

class AccessibleBridge : public std::enable_shared_from_this<AccessibleBridge> {
 public:
  explicit AccessibleBridge(HWND window);
  AccessibleBridge(const AccessibleBridge&) = delete;
  AccessibleBridge& operator=(const AccessibleBridge&) = delete;

  // On the window's thread.
  // Answers WM_GETOBJECT; 0 for the objects the system provides (the frame, the scroll bars).
  // The first answer turns listening on.
  LRESULT AnswerGetObject(WPARAM wParam, LPARAM lParam);
  bool Listening() const { return listening_; }
  // Keeps the update's snapshot and tells listening screen readers what changed.
  void Publish(const AccessibleUpdate& update);
  // The window goes: every object handed out reports its element as gone from now on.
  void Disconnect();
  // The next action that waits, which counts as running from now on; false when none waits.
  bool TakeRequest(AccessibleRequest& request);
  // The actions taken are carried out, so that the same ones may be asked for again.
  void RequestsDone();

  // On any thread.
  // The newest snapshot; right after the first WM_GETOBJECT, waits a moment for the form's first
  // one. nullptr once the window is gone.
  std::shared_ptr<const AccessibleTree> Tree();
  // The window, or nullptr once it is gone.
  HWND Window() const;
  // Where the client area's top left corner lies on the screen.
  Point ClientOrigin() const;
  // Asks the window's thread to carry out the action, unless as many of the same wait or run
  // already as MostOutstanding allows (a later value replaces a waiting one); the caller is
  // answered as if it were queued. False once the window is gone.
  bool Request(int node, AccessibleAction action, int value = 0);

 private:
  mutable std::mutex mutex_;
  std::condition_variable published_;
  HWND window_;
  const DWORD windowThread_;
  std::shared_ptr<const AccessibleTree> tree_;
  bool listening_ = false;
  bool automationAsked_ = false;     // a UI Automation client has asked for the provider
  AccessibleRequestQueue requests_;  // for the window's thread, waiting or running
};

}  // namespace ui::win32
