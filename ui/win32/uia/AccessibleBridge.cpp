// The bridge is made with the window but does nothing until a screen reader sends the first
// WM_GETOBJECT: no DLL of COM or UI Automation is loaded before (they are delay-loaded), and the
// form builds no snapshot while nobody listens.
#include "ui/win32/uia/AccessibleBridge.h"

#include <chrono>

#include "ui/AccessibleLookup.h"
#include "ui/AccessibleRequests.h"
#include "ui/win32/uia/MsaaObject.h"
#include "ui/win32/uia/UiaApi.h"
#include "ui/win32/uia/UiaElement.h"

namespace ui::win32 {
namespace {

// How long a screen reader's first call waits for the form's first snapshot.
constexpr auto FirstSnapshotWait = std::chrono::seconds(1);

}  // namespace

AccessibleBridge::AccessibleBridge(HWND window)
    : window_(window), windowThread_(GetWindowThreadProcessId(window, nullptr)) {}

LRESULT AccessibleBridge::AnswerGetObject(WPARAM wParam, LPARAM lParam) {
  // The object id travels in the low 32 bits.
  const auto objectId = static_cast<LONG>(lParam);
  if (objectId != OBJID_CLIENT && objectId != uia::RootObjectId) return 0;
  if (!listening_) {
    // Calls from other processes then come in on threads of the multithreaded apartment, never
    // through the window's message loop, which a run keeps busy. The apartment stays for the rest
    // of the program, since those processes may hold on to the objects until it ends.
    CO_MTA_USAGE_COOKIE apartment = nullptr;
    CoIncrementMTAUsage(&apartment);
    listening_ = true;
  }
  if (objectId == uia::RootObjectId) {
    automationAsked_ = true;
    uia::IRawElementProviderSimple* root = UiaElement::Create(shared_from_this(), 0);
    const LRESULT result = uia::UiaReturnRawElementProvider(window_, wParam, lParam, root);
    root->Release();
    return result;
  }
  IAccessible* client = MsaaObject::Create(shared_from_this(), 0);
  const LRESULT result = LresultFromObject(IID_IAccessible, wParam, client);
  client->Release();
  return result;
}

void AccessibleBridge::Publish(const AccessibleUpdate& update) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (window_ == nullptr) return;
    tree_ = update.tree;
  }
  published_.notify_all();
  // The first snapshot only answers what was asked; there is no change to tell.
  if (update.previous == nullptr) return;
  NotifyWinEvents(window_, update);
  if (automationAsked_ && uia::UiaClientsAreListening())
    RaiseAutomationEvents(shared_from_this(), update);
}

void AccessibleBridge::Disconnect() {
  HWND window;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (window_ == nullptr) return;
    window = window_;
    window_ = nullptr;
    tree_.reset();
    requests_ = {};
  }
  published_.notify_all();
  // Lets UI Automation drop what it holds for the window, while the window still exists.
  if (automationAsked_) uia::UiaReturnRawElementProvider(window, 0, 0, nullptr);
}

std::shared_ptr<const AccessibleTree> AccessibleBridge::Tree() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The window's own thread publishes, so it must not wait for itself.
  if (tree_ == nullptr && window_ != nullptr && GetCurrentThreadId() != windowThread_) {
    published_.wait_for(lock, FirstSnapshotWait,
                        [this] { return tree_ != nullptr || window_ == nullptr; });
  }
  return tree_;
}

HWND AccessibleBridge::Window() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return window_;
}

Point AccessibleBridge::ClientOrigin() const {
  POINT origin{0, 0};
  ClientToScreen(Window(), &origin);
  return {origin.x, origin.y};
}

bool AccessibleBridge::Request(int node, AccessibleAction action, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  const AccessibleNode* target =
      window_ != nullptr && tree_ != nullptr ? NodeOf(*tree_, node) : nullptr;
  if (target == nullptr) return false;
  AccessibleRequest request;
  request.node = node;
  request.action = action;
  request.value = value;
  // The bridge serves one window, so its requests name none.
  if (requests_.Absorbs(nullptr, request, *target)) return true;
  // One message per queued request, so that the window's thread takes each in turn.
  if (PostMessageW(window_, AccessibleRequestMessage, 0, 0) == 0) return false;
  requests_.Add(nullptr, request);
  return true;
}

bool AccessibleBridge::TakeRequest(AccessibleRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  AccessibleRequestQueue::Entry entry;
  if (!requests_.Take(entry)) return false;
  request = entry.request;
  return true;
}

void AccessibleBridge::RequestsDone() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.Done();
}

}  // namespace ui::win32
