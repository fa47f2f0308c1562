// The Active Accessibility object of one node of a window's accessible tree; node 0 is the
// window's client area. Child ids 1..n name the node's children in reading order, and a negative
// child id names node -id anywhere in the tree, as the window's events do. The spin button has
// its two arrows as simple children, since this interface offers one default action per element.
// Each call reads the bridge's newest snapshot, so any thread may call.
#pragma once

#include "ui/Accessible.h"
#include "ui/win32/uia/ComHeaders.h"
#include "ui/win32/uia/NodeObject.h"

namespace ui::win32 {

class MsaaObject final : public NodeObject<MsaaObject, IAccessible> {
 public:
  using NodeObject::NodeObject;
  static constexpr HRESULT Gone = CO_E_OBJNOTCONNECTED;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** result) override;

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

 private:
  // What a child id names: a node, or one arrow of a spin button (as arrow 1 or 2).
  struct Target : LiveNode {
    int arrow = 0;  // 0: the node itself; 1: its left (previous) arrow; 2: its right (next) one
  };

  // Resolves child against the newest snapshot; its node is nullptr when it names nothing there.
  Target ResolveChild(const VARIANT& child) const;
  // Answers a call that asks for an action about a child of this object: returns act(target)
  // with what child names, or E_INVALIDARG when it names nothing.
  template <typename Act>
  HRESULT ForChild(const VARIANT& child, Act act);
  // The same for a call that answers through *result, which is checked and cleared first:
  // returns answer(target, *result).
  template <typename Result, typename Answer>
  HRESULT ForChild(const VARIANT& child, Result* result, Answer answer);
  // The variant for node seen from this object: CHILDID_SELF, an arrow, or a child's object.
  VARIANT Reference(int node, int arrow = 0) const;
};

// Sends the window events of the update's changes, on the window's thread.
void NotifyWinEvents(HWND window, const AccessibleUpdate& update);

}  // namespace ui::win32
