// The Active Accessibility object of one node of a window's accessible tree; node 0 is the
// window's client area. Child ids 1..n name the node's children in reading order, and a negative
// child id names node -id anywhere in the tree, as the window's events do. The spin button has
// its two arrows as simple children, since this interface offers one default action per element.
// Each call reads the bridge's newest snapshot, so any thread may call.
#pragma once

#include <atomic>
#include <memory>

#include "ui/Accessible.h"
#include "ui/win32/uia/AccessibleBridge.h"
#include "ui/win32/uia/ComSupport.h"

namespace ui::win32 {

class MsaaObject final : public IAccessible {
 public:
  // A new object with one reference, which the caller owns.
  static MsaaObject* Create(std::shared_ptr<AccessibleBridge> bridge, int node);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;
  // Any thread may hold references.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch: no type information; clients call IAccessible's methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override;

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** result) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* result) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** result) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  // What a child id names: a node, or one arrow of a spin button (as arrow 1 or 2).
  struct Target {
    const AccessibleNode* node = nullptr;
    int id = -1;
    int arrow = 0;  // 0: the node itself; 1: its left (previous) arrow; 2: its right (next) one
  };

 private:
  MsaaObject(std::shared_ptr<AccessibleBridge> bridge, int node);
  // Resolves child against the newest snapshot; false when it names nothing there.
  bool Resolve(const VARIANT& child, std::shared_ptr<const AccessibleTree>& tree,
               Target& target) const;
  // The variant for node seen from this object: CHILDID_SELF, an arrow, or a child's object.
  VARIANT Reference(int node, int arrow = 0) const;

  const std::shared_ptr<AccessibleBridge> bridge_;
  const int node_;
  std::atomic<ULONG> references_{1};
};

// Sends the window events of the update's changes, on the window's thread.
void NotifyWinEvents(HWND window, const AccessibleUpdate& update);

}  // namespace ui::win32
