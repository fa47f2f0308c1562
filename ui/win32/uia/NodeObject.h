// The base of the COM objects that stand for one node of a window's accessible tree before
// screen readers: reference counting that any thread may use, handing out interfaces for
// QueryInterface, and the node as the bridge's newest snapshot has it.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include "ui/Accessible.h"
#include "ui/AccessibleLookup.h"
#include "ui/win32/uia/AccessibleBridge.h"
#include "ui/win32/uia/ComHeaders.h"

namespace ui::win32 {

// A node of a snapshot, together with the snapshot that keeps it alive for the call.
struct LiveNode {
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = nullptr;  // nullptr: the snapshot has no such node, or none is left
  int id = -1;
};

// Clears an out parameter before a call answers, so that a failing call leaves nothing to free.
template <typename Result>
void ClearResult(Result* result) {
  *result = Result{};
}

// Self derives from NodeObject<Self, Interfaces...>, says `using NodeObject::NodeObject;`, and
// names the error its interfaces give for a node that is gone as `static constexpr HRESULT Gone`.
template <typename Self, typename... Interfaces>
class NodeObject : public Interfaces... {
 public:
  NodeObject(std::shared_ptr<AccessibleBridge> bridge, int node)
      : bridge_(std::move(bridge)), node_(node) {}
  NodeObject(const NodeObject&) = delete;
  NodeObject& operator=(const NodeObject&) = delete;

  // A new object with one reference, which the caller owns.
  static Self* Create(std::shared_ptr<AccessibleBridge> bridge, int node) {
    return new Self(std::move(bridge), node);
  }

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete static_cast<Self*>(this);
    return left;
  }

 protected:
  ~NodeObject() = default;

  // This object's node in the bridge's newest snapshot; its node is nullptr once the window or
  // the node is gone.
  LiveNode Resolve() const {
    LiveNode live{bridge_->Tree(), nullptr, node_};
    if (live.tree != nullptr) live.node = NodeOf(*live.tree, node_);
    return live;
  }

  // Answers a call that asks for an action about this object's node: returns act(node) with the
  // node of the newest snapshot, or Gone when it has none.
  template <typename Act>
  HRESULT WithNode(Act act) {
    const LiveNode self = Resolve();
    if (self.node == nullptr) return Self::Gone;
    return act(self);
  }
  // The same for a call that answers through *result, which is checked and cleared first:
  // returns answer(node, *result).
  template <typename Result, typename Answer>
  HRESULT WithNode(Result* result, Answer answer) {
    if (result == nullptr) return E_POINTER;
    ClearResult(result);
    return WithNode([&](const LiveNode& self) { return answer(self, *result); });
  }

  // Asks the window's thread to carry out the action on node: S_OK, or Gone once the window is.
  HRESULT Ask(int node, AccessibleAction action, int value = 0) {
    return bridge_->Request(node, action, value) ? S_OK : Self::Gone;
  }

  // QueryInterface's answer: the interface asked for (this object seen as one of its interfaces)
  // with a reference added, or E_NOINTERFACE for nullptr.
  HRESULT Hand(void* asked, void** result) {
    if (result == nullptr) return E_POINTER;
    *result = asked;
    if (asked == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  const std::shared_ptr<AccessibleBridge> bridge_;
  const int node_;

 private:
  std::atomic<ULONG> references_{1};
};

}  // namespace ui::win32
