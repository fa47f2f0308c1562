// Reading a window through Active Accessibility as a screen reader in another process does: a
// walk over the tree of objects and simple elements, and their properties as text.
#pragma once

#include <functional>
#include <string>

#include "ui/win32/uia/ComHeaders.h"

namespace veltrum::testing {

// One element: an object (child CHILDID_SELF), or a simple element of its parent object.
struct MsaaElement {
  IAccessible* object = nullptr;  // not owned
  long child = CHILDID_SELF;
};

// Visits element and everything below it, depth first, in the order of the children.
void WalkMsaa(const MsaaElement& element, const std::function<void(const MsaaElement&)>& visit);

std::string NameOf(const MsaaElement& element);
std::string ValueOf(const MsaaElement& element);
// The keys that run the element's action, "" when it has none.
std::string KeyboardShortcutOf(const MsaaElement& element);
long RoleOf(const MsaaElement& element);
long StateOf(const MsaaElement& element);
long ChildCountOf(const MsaaElement& element);
// The location on the screen: left, top, width, height.
RECT LocationOf(const MsaaElement& element);
HRESULT DoDefaultAction(const MsaaElement& element);

// The client area's object of the window, or nullptr; the caller releases it.
IAccessible* ClientObjectOf(HWND window);
// The first element with the role (and the name, if given) below root, its object held by the
// caller (released with Release), or an element without object when there is none.
MsaaElement FindMsaa(IAccessible* root, long role, const char* name = nullptr);

}  // namespace veltrum::testing
