/*
 * Reads a window's accessibility tree through IAccessible, as a client of it would. An element is
 * an object plus a child id, and the readers pass both to the object's getters, which they pick by
 * member pointer. WalkMsaa goes through the tree depth first, and FindMsaa is a walk that keeps
 * its first match. COM references matter throughout: a visitor only borrows its element, while
 * ClientObjectOf and FindMsaa hand the caller a reference to release.
 */
#include "window/tests/win32/MsaaClient.h"

#include <vector>

#include "ui/win32/uia/ComSupport.h"

namespace veltrum::testing {
namespace {

VARIANT Child(const MsaaElement& element) {
  return ui::win32::VariantOfInt(element.child);
}

std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*),
                 const MsaaElement& element) {
  BSTR text = nullptr;
  if (FAILED((element.object->*read)(Child(element), &text))) return "(failed)";
  std::string result = ui::win32::Utf8FromBstr(text);
  SysFreeString(text);
  return result;
}

// Gives -1 both when the call fails and when the answer is not a VT_I4.
long Number(HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, VARIANT*),
            const MsaaElement& element) {
  VARIANT value;
  VariantInit(&value);
  if (FAILED((element.object->*read)(Child(element), &value)) || value.vt != VT_I4) return -1;
  return value.lVal;
}

}  // namespace

void WalkMsaa(const MsaaElement& element, const std::function<void(const MsaaElement&)>& visit) {
  visit(element);
  // A simple child is only an id within its parent's object, so it has nothing below it to walk.
  if (element.child != CHILDID_SELF) return;
  long count = 0;
  if (FAILED(element.object->get_accChildCount(&count)) || count <= 0) return;
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  long obtained = 0;
  if (FAILED(AccessibleChildren(element.object, 0, count, children.data(), &obtained))) return;
  for (long i = 0; i < obtained; ++i) {
    VARIANT& child = children[static_cast<std::size_t>(i)];
    if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
      IAccessible* object = nullptr;
      if (SUCCEEDED(
              child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object)))) {
        WalkMsaa({object, CHILDID_SELF}, visit);
        // Ends the reference from QueryInterface; a visitor that keeps the object past its call
        // needs its own AddRef.
        object->Release();
      }
    } else if (child.vt == VT_I4) {
      visit({element.object, child.lVal});
    }
    // Releases the IDispatch reference that AccessibleChildren put in the variant.
    VariantClear(&child);
  }
}

std::string NameOf(const MsaaElement& element) {
  return Text(&IAccessible::get_accName, element);
}

std::string ValueOf(const MsaaElement& element) {
  return Text(&IAccessible::get_accValue, element);
}

std::string KeyboardShortcutOf(const MsaaElement& element) {
  return Text(&IAccessible::get_accKeyboardShortcut, element);
}

long RoleOf(const MsaaElement& element) {
  return Number(&IAccessible::get_accRole, element);
}

long StateOf(const MsaaElement& element) {
  return Number(&IAccessible::get_accState, element);
}

long ChildCountOf(const MsaaElement& element) {
  long count = -1;
  if (element.child != CHILDID_SELF) return 0;
  element.object->get_accChildCount(&count);
  return count;
}

// The last two fields hold the width and height, not edges: left 10 and width 50 give right 50,
// not 60.
RECT LocationOf(const MsaaElement& element) {
  long left = 0, top = 0, width = 0, height = 0;
  element.object->accLocation(&left, &top, &width, &height, Child(element));
  return {left, top, width, height};
}

HRESULT DoDefaultAction(const MsaaElement& element) {
  return element.object->accDoDefaultAction(Child(element));
}

IAccessible* ClientObjectOf(HWND window) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                        reinterpret_cast<void**>(&object))))
    return nullptr;
  return object;
}

MsaaElement FindMsaa(IAccessible* root, long role, const char* name) {
  MsaaElement found;
  WalkMsaa({root, CHILDID_SELF}, [&](const MsaaElement& element) {
    // The walk can't be stopped early, so later elements are passed over once one is found.
    if (found.object != nullptr || RoleOf(element) != role) return;
    if (name != nullptr && NameOf(element) != name) return;
    found = element;
    // Keeps the object alive after the walk releases its own reference.
    found.object->AddRef();
  });
  return found;
}

}  // namespace veltrum::testing
