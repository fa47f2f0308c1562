// Roles: the client area, a push button, static text for the labels, a pane for the panel, a
// table of cells for the grid, a spin button whose value is the position as the window shows it,
// with its arrows as push buttons "Previous" and "Next" whose default action is a press.
#include "ui/win32/uia/MsaaObject.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "ui/AccessibleLookup.h"
#include "ui/ClientNumbers.h"

namespace ui::win32 {
namespace {

constexpr int PreviousArrow = 1;
constexpr int NextArrow = 2;
// Sent when the text of a live region changes (defined from Windows 8 on).
constexpr DWORD LiveRegionChangedEvent = 0x8019;

bool IsArrowOwner(const AccessibleNode& node) {
  return node.role == AccessibleRole::SpinButton;
}

long RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Frame:
      return ROLE_SYSTEM_CLIENT;
    case AccessibleRole::PushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::Label:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::Table:
      return ROLE_SYSTEM_TABLE;
    case AccessibleRole::TableCell:
      return ROLE_SYSTEM_CELL;
    case AccessibleRole::SpinButton:
      return ROLE_SYSTEM_SPINBUTTON;
    case AccessibleRole::StatusBar:
      return ROLE_SYSTEM_STATUSBAR;
    case AccessibleRole::Panel:
    case AccessibleRole::Unknown:
      break;
  }
  return ROLE_SYSTEM_PANE;
}

long StateOf(const AccessibleNode& node) {
  long state = 0;
  if (!(node.states & states::Visible)) state |= STATE_SYSTEM_INVISIBLE;
  if ((node.states & states::Visible) && !(node.states & states::Showing))
    state |= STATE_SYSTEM_OFFSCREEN;
  if (!(node.states & states::Enabled)) state |= STATE_SYSTEM_UNAVAILABLE;
  if (node.states & states::Focusable) state |= STATE_SYSTEM_FOCUSABLE;
  if (node.states & states::Focused) state |= STATE_SYSTEM_FOCUSED;
  if (node.states & states::Selectable) state |= STATE_SYSTEM_SELECTABLE;
  if (node.states & states::Selected) state |= STATE_SYSTEM_SELECTED;
  if (node.role == AccessibleRole::Label || node.role == AccessibleRole::TableCell)
    state |= STATE_SYSTEM_READONLY;
  return state;
}

// The arrow's part of the spin button's rectangle: the left half, or the rest.
Rect ArrowBounds(const Rect& bounds, int arrow) {
  const int half = bounds.width / 2;
  return arrow == PreviousArrow
             ? Rect{bounds.left, bounds.top, half, bounds.height}
             : Rect{bounds.left + half, bounds.top, bounds.width - half, bounds.height};
}

// A text result: S_FALSE with no string when there is nothing to say.
HRESULT TextResult(const std::string& text, BSTR* result) {
  *result = text.empty() ? nullptr : BstrFromUtf8(text);
  return text.empty() ? S_FALSE : S_OK;
}

LONG ChildIdOf(int node) {
  return node == 0 ? CHILDID_SELF : -node;
}

}  // namespace

MsaaObject* MsaaObject::Create(std::shared_ptr<AccessibleBridge> bridge, int node) {
  return new MsaaObject(std::move(bridge), node);
}

MsaaObject::MsaaObject(std::shared_ptr<AccessibleBridge> bridge, int node)
    : bridge_(std::move(bridge)), node_(node) {}

bool MsaaObject::Resolve(const VARIANT& child, std::shared_ptr<const AccessibleTree>& tree,
                         Target& target) const {
  tree = bridge_->Tree();
  if (tree == nullptr || child.vt != VT_I4) return false;
  const AccessibleNode* self = NodeOf(*tree, node_);
  if (self == nullptr) return false;
  const long id = child.lVal;
  target = {};
  if (id == CHILDID_SELF) {
    target.id = node_;
  } else if (id < 0) {
    // A node's own id, negated; the most negative long has no positive counterpart.
    if (id == std::numeric_limits<long>::min()) return false;
    target.id = static_cast<int>(-id);
  } else if (IsArrowOwner(*self)) {
    if (id > NextArrow) return false;
    target.id = node_;
    target.arrow = id;
  } else {
    if (static_cast<std::size_t>(id) > self->children.size()) return false;
    target.id = self->children[static_cast<std::size_t>(id - 1)];
  }
  target.node = NodeOf(*tree, target.id);
  return target.node != nullptr;
}

VARIANT MsaaObject::Reference(int node, int arrow) const {
  VARIANT result;
  VariantInit(&result);
  if (node == node_) {
    result.vt = VT_I4;
    result.lVal = arrow == 0 ? CHILDID_SELF : arrow;
  } else {
    result.vt = VT_DISPATCH;
    result.pdispVal = Create(bridge_, node);
  }
  return result;
}

HRESULT MsaaObject::QueryInterface(REFIID iid, void** result) {
  if (result == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
    *result = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *result = nullptr;
  return E_NOINTERFACE;
}

HRESULT MsaaObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT MsaaObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT MsaaObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT MsaaObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

HRESULT MsaaObject::get_accParent(IDispatch** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree = bridge_->Tree();
  const AccessibleNode* self = tree ? NodeOf(*tree, node_) : nullptr;
  if (self == nullptr) return CO_E_OBJNOTCONNECTED;
  if (self->parent >= 0) {
    *result = Create(bridge_, self->parent);
    return S_OK;
  }
  // The client area's parent is the window, whose object the system provides.
  return CreateStdAccessibleObject(bridge_->Window(), OBJID_WINDOW, IID_IDispatch,
                                   reinterpret_cast<void**>(result));
}

HRESULT MsaaObject::get_accChildCount(long* result) {
  if (result == nullptr) return E_POINTER;
  *result = 0;
  std::shared_ptr<const AccessibleTree> tree = bridge_->Tree();
  const AccessibleNode* self = tree ? NodeOf(*tree, node_) : nullptr;
  if (self == nullptr) return CO_E_OBJNOTCONNECTED;
  *result = IsArrowOwner(*self) ? 2 : static_cast<long>(self->children.size());
  return S_OK;
}

HRESULT MsaaObject::get_accChild(VARIANT child, IDispatch** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  // The arrows are simple elements of their spin button, without objects of their own.
  if (target.arrow != 0) return S_FALSE;
  *result = Create(bridge_, target.id);
  return S_OK;
}

HRESULT MsaaObject::get_accName(VARIANT child, BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  if (target.arrow != 0)
    return TextResult(target.arrow == PreviousArrow ? "Previous" : "Next", result);
  return TextResult(target.node->name, result);
}

HRESULT MsaaObject::get_accValue(VARIANT child, BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  if (target.arrow != 0 || !target.node->hasValue) return DISP_E_MEMBERNOTFOUND;
  return TextResult(ShownValue(*target.node), result);
}

HRESULT MsaaObject::get_accDescription(VARIANT child, BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  return Resolve(child, tree, target) ? S_FALSE : E_INVALIDARG;
}

HRESULT MsaaObject::get_accRole(VARIANT child, VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  VariantInit(result);
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  *result = VariantOfInt(target.arrow != 0 ? ROLE_SYSTEM_PUSHBUTTON : RoleOf(target.node->role));
  return S_OK;
}

HRESULT MsaaObject::get_accState(VARIANT child, VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  VariantInit(result);
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  long state = StateOf(*target.node);
  // The arrows share their spin button's visibility and availability only.
  if (target.arrow != 0)
    state &= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_UNAVAILABLE;
  *result = VariantOfInt(state);
  return S_OK;
}

HRESULT MsaaObject::get_accHelp(VARIANT child, BSTR* result) {
  return get_accDescription(child, result);
}

HRESULT MsaaObject::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (file != nullptr) *file = nullptr;
  if (topic != nullptr) *topic = 0;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT MsaaObject::get_accKeyboardShortcut(VARIANT child, BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  // An arrow has its own key; the spin button has both.
  const std::string keys =
      target.arrow == 0
          ? ActionKeys(*target.node)
          : ActionKey(*target.node, target.arrow == PreviousArrow ? AccessibleAction::Decrement
                                                                  : AccessibleAction::Increment);
  return keys.empty() ? S_FALSE : TextResult(keys, result);
}

HRESULT MsaaObject::get_accFocus(VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  VariantInit(result);
  std::shared_ptr<const AccessibleTree> tree = bridge_->Tree();
  if (tree == nullptr || NodeOf(*tree, node_) == nullptr) return CO_E_OBJNOTCONNECTED;
  if (tree->focus == node_ || Descends(*tree, tree->focus, node_)) {
    *result = Reference(tree->focus);
    return S_OK;
  }
  return S_FALSE;
}

HRESULT MsaaObject::get_accSelection(VARIANT* result) {
  if (result != nullptr) VariantInit(result);
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT MsaaObject::get_accDefaultAction(VARIANT child, BSTR* result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  if (target.arrow == 0 && !Offers(*target.node, AccessibleAction::Press))
    return DISP_E_MEMBERNOTFOUND;
  return TextResult("Press", result);
}

HRESULT MsaaObject::accSelect(long flags, VARIANT child) {
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target) || target.arrow != 0) return E_INVALIDARG;
  if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
  if (!TakesFocus(*tree, *target.node)) return S_FALSE;
  return bridge_->Request(target.id, AccessibleAction::Focus) ? S_OK : CO_E_OBJNOTCONNECTED;
}

HRESULT MsaaObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  *left = *top = *width = *height = 0;
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  if (!(target.node->states & states::Visible)) return S_FALSE;
  Rect bounds = target.node->bounds;
  if (target.arrow != 0) bounds = ArrowBounds(bounds, target.arrow);
  const Point origin = bridge_->ClientOrigin();
  *left = bounds.left + origin.x;
  *top = bounds.top + origin.y;
  *width = bounds.width;
  *height = bounds.height;
  return S_OK;
}

HRESULT MsaaObject::accNavigate(long direction, VARIANT start, VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  VariantInit(result);
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(start, tree, target)) return E_INVALIDARG;
  const AccessibleNode& node = *target.node;
  switch (direction) {
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD: {
      if (target.arrow != 0 || target.id != node_) return E_INVALIDARG;
      const bool first = direction == NAVDIR_FIRSTCHILD;
      if (IsArrowOwner(node)) {
        *result = Reference(node_, first ? PreviousArrow : NextArrow);
        return S_OK;
      }
      if (node.children.empty()) return S_FALSE;
      *result = Reference(first ? node.children.front() : node.children.back());
      return S_OK;
    }
    case NAVDIR_NEXT:
    case NAVDIR_PREVIOUS: {
      const bool next = direction == NAVDIR_NEXT;
      if (target.arrow != 0) {
        if ((target.arrow == PreviousArrow) != next) return S_FALSE;
        *result = Reference(node_, next ? NextArrow : PreviousArrow);
        return S_OK;
      }
      const int sibling = SiblingOf(*tree, target.id, next ? 1 : -1);
      if (sibling < 0) return S_FALSE;
      *result = Reference(sibling);
      return S_OK;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT MsaaObject::accHitTest(long x, long y, VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  VariantInit(result);
  std::shared_ptr<const AccessibleTree> tree = bridge_->Tree();
  const AccessibleNode* self = tree ? NodeOf(*tree, node_) : nullptr;
  if (self == nullptr) return CO_E_OBJNOTCONNECTED;
  const Point origin = bridge_->ClientOrigin();
  Point at;
  if (!MovedPoint(x, y, -std::int64_t{origin.x}, -std::int64_t{origin.y}, at) ||
      !self->bounds.Contains(at))
    return S_FALSE;
  const int found = NodeAt(*tree, node_, at);
  int arrow = 0;
  if (found == node_ && IsArrowOwner(*self))
    arrow = ArrowBounds(self->bounds, PreviousArrow).Contains(at) ? PreviousArrow : NextArrow;
  *result = Reference(found, arrow);
  return S_OK;
}

HRESULT MsaaObject::accDoDefaultAction(VARIANT child) {
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  AccessibleAction action = AccessibleAction::Press;
  if (target.arrow != 0) {
    action =
        target.arrow == PreviousArrow ? AccessibleAction::Decrement : AccessibleAction::Increment;
  } else if (!Offers(*target.node, AccessibleAction::Press)) {
    return DISP_E_MEMBERNOTFOUND;
  }
  return bridge_->Request(target.id, action) ? S_OK : CO_E_OBJNOTCONNECTED;
}

HRESULT MsaaObject::put_accName(VARIANT, BSTR) {
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT MsaaObject::put_accValue(VARIANT child, BSTR value) {
  std::shared_ptr<const AccessibleTree> tree;
  Target target;
  if (!Resolve(child, tree, target)) return E_INVALIDARG;
  if (target.arrow != 0 || !target.node->hasValue) return DISP_E_MEMBERNOTFOUND;
  // In the same terms as accValue reads it: "880" asks for the last square.
  int requested = 0;
  if (!ValueOfShownText(*target.node, Utf8FromBstr(value), requested)) return E_INVALIDARG;
  return bridge_->Request(target.id, AccessibleAction::SetValue, requested) ? S_OK
                                                                            : CO_E_OBJNOTCONNECTED;
}

void NotifyWinEvents(HWND window, const AccessibleUpdate& update) {
  for (const AccessibleChange& change : update.changes) {
    const LONG child = ChildIdOf(change.node);
    const AccessibleNode* node = NodeOf(*update.tree, change.node);
    switch (change.kind) {
      case AccessibleChange::Kind::Structure:
        NotifyWinEvent(EVENT_OBJECT_REORDER, window, OBJID_CLIENT, CHILDID_SELF);
        break;
      case AccessibleChange::Kind::Name:
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
        break;
      case AccessibleChange::Kind::Text:
        if (node != nullptr && node->live == AccessibleLive::Polite)
          NotifyWinEvent(LiveRegionChangedEvent, window, OBJID_CLIENT, child);
        break;
      case AccessibleChange::Kind::States:
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, window, OBJID_CLIENT, child);
        break;
      case AccessibleChange::Kind::Bounds:
        NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window, OBJID_CLIENT, child);
        break;
      case AccessibleChange::Kind::Value:
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, child);
        break;
      case AccessibleChange::Kind::Focus:
        if (node != nullptr) NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, child);
        break;
      case AccessibleChange::Kind::CurrentCell:
        break;
    }
  }
}

}  // namespace ui::win32
