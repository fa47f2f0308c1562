// Roles: the client area, a push button, static text for the labels, a pane for the panel, a
// table of cells for the grid, a spin button whose value is the position as the window shows it,
// with its arrows as push buttons "Previous" and "Next" whose default action is a press.
#include "ui/win32/uia/MsaaObject.h"

#include <cstdint>
#include <limits>
#include <string>

#include "ui/AccessibleLookup.h"
#include "ui/ClientNumbers.h"
#include "ui/win32/uia/ComSupport.h"

namespace ui::win32 {
namespace {

// Child ids of the two arrows within their spin button. They start at 1 because 0 is CHILDID_SELF,
// and an arrow of 0 means the node itself throughout.
constexpr int PreviousArrow = 1;
constexpr int NextArrow = 2;
// Sent when the text of a live region changes (defined from Windows 8 on).
constexpr DWORD LiveRegionChangedEvent = 0x8019;

// Decides how a positive child id is read: as an arrow where this holds, as a position among the
// children elsewhere.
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
    case AccessibleRole::Notification:  // UI Automation has notifications of its own instead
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

// Some bits say the opposite of the node's: a missing Visible or Enabled sets a flag. A node that
// is Visible but not Showing counts as off the screen, while one that is not Visible gets the
// invisible flag alone of the two.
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
  // With an odd width the second arrow gets the extra pixel: 25 splits into 12 and 13, which
  // leaves no gap between them.
  const int half = bounds.width / 2;
  return arrow == PreviousArrow
             ? Rect{bounds.left, bounds.top, half, bounds.height}
             : Rect{bounds.left + half, bounds.top, bounds.width - half, bounds.height};
}

// A text result: S_FALSE with no string when there is nothing to say.
HRESULT TextResult(const std::string& text, BSTR& result) {
  result = text.empty() ? nullptr : BstrFromUtf8(text);
  return text.empty() ? S_FALSE : S_OK;
}

// Node 5 becomes child id -5. Negative ids name a node wherever it sits in the tree, while
// positive ones count the children of one object; ResolveChild turns them back.
LONG ChildIdOf(int node) {
  return node == 0 ? CHILDID_SELF : -node;
}

}  // namespace

// Finds what a child id means for this object. On a node with three children, 2 is the second
// child, -7 is node 7 and 4 is refused; on a spin button, 2 is the next arrow and 3 is refused. An
// early return leaves the target without a node, which ForChild answers with E_INVALIDARG.
MsaaObject::Target MsaaObject::ResolveChild(const VARIANT& child) const {
  const LiveNode self = Resolve();
  Target target;
  // The target is looked up in the snapshot that this object was found in, so both agree even if a
  // newer one is published meanwhile.
  target.tree = self.tree;
  if (self.node == nullptr || child.vt != VT_I4) return target;
  const long id = child.lVal;
  if (id == CHILDID_SELF) {
    target.id = node_;
  } else if (id < 0) {
    // A node's own id, negated; the most negative long has no positive counterpart.
    if (id == std::numeric_limits<long>::min()) return target;
    // Cannot overflow, since long and int are both 32 bits wide on Windows and the smallest value
    // is gone by now.
    target.id = static_cast<int>(-id);
  } else if (IsArrowOwner(*self.node)) {
    if (id > NextArrow) return target;
    target.id = node_;
    target.arrow = id;
  } else {
    // Ids count from 1, so an id equal to the number of children is still valid; the id is
    // positive here, which makes the cast harmless.
    if (static_cast<std::size_t>(id) > self.node->children.size()) return target;
    target.id = self.node->children[static_cast<std::size_t>(id - 1)];
  }
  // A negative id may name a node that the snapshot does not have, which also ends as a target
  // without a node.
  target.node = NodeOf(*target.tree, target.id);
  return target;
}

template <typename Act>
HRESULT MsaaObject::ForChild(const VARIANT& child, Act act) {
  const Target target = ResolveChild(child);
  if (target.node == nullptr) return E_INVALIDARG;
  return act(target);
}

template <typename Result, typename Answer>
HRESULT MsaaObject::ForChild(const VARIANT& child, Result* result, Answer answer) {
  if (result == nullptr) return E_POINTER;
  // Cleared before the child is looked up, so a caller that overlooks an error code does not read
  // leftover memory.
  ClearResult(result);
  return ForChild(child, [&](const Target& target) { return answer(target, *result); });
}

// The object's own node, or one of its arrows, goes back as a number; another node goes back as a
// new object, whose reference the caller releases. Reference(node_, NextArrow) gives VT_I4 with 2.
// The arrow counts only together with the own node.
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
  const bool known = iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible;
  // One pointer serves all three interfaces, because IAccessible derives from IDispatch and that
  // from IUnknown.
  return Hand(known ? static_cast<IAccessible*>(this) : nullptr, result);
}

// IDispatch is here only as the base of IAccessible. There is no type information and no call by
// name or DISPID, so clients have to call the methods of IAccessible directly.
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
  return WithNode(result, [&](const LiveNode& self, IDispatch*& parent) {
    if (self.node->parent >= 0) {
      parent = Create(bridge_, self.node->parent);
      return S_OK;
    }
    // The client area's parent is the window, whose object the system provides.
    return CreateStdAccessibleObject(bridge_->Window(), OBJID_WINDOW, IID_IDispatch,
                                     reinterpret_cast<void**>(&parent));
  });
}

HRESULT MsaaObject::get_accChildCount(long* result) {
  return WithNode(result, [](const LiveNode& self, long& count) {
    // Must agree with ResolveChild, since clients walk the ids from 1 to this count.
    count = IsArrowOwner(*self.node) ? 2 : static_cast<long>(self.node->children.size());
    return S_OK;
  });
}

HRESULT MsaaObject::get_accChild(VARIANT child, IDispatch** result) {
  return ForChild(child, result, [&](const Target& target, IDispatch*& object) {
    // The arrows are simple elements of their spin button, without objects of their own.
    if (target.arrow != 0) return S_FALSE;
    // The ids from NotifyWinEvents come in here too: a client that hears of child -5 asks the
    // client area's object for it and gets the object of node 5.
    object = Create(bridge_, target.id);
    return S_OK;
  });
}

HRESULT MsaaObject::get_accName(VARIANT child, BSTR* result) {
  return ForChild(child, result, [](const Target& target, BSTR& name) {
    if (target.arrow != 0)
      return TextResult(target.arrow == PreviousArrow ? "Previous" : "Next", name);
    return TextResult(target.node->name, name);
  });
}

HRESULT MsaaObject::get_accValue(VARIANT child, BSTR* result) {
  return ForChild(child, result, [](const Target& target, BSTR& value) {
    // No value at all is an error, while a value with an empty text is S_FALSE from TextResult.
    if (target.arrow != 0 || !target.node->hasValue) return DISP_E_MEMBERNOTFOUND;
    return TextResult(ShownValue(*target.node), value);
  });
}

HRESULT MsaaObject::get_accDescription(VARIANT child, BSTR* result) {
  // The child is still checked, so a wrong id gets E_INVALIDARG and not S_FALSE.
  return ForChild(child, result, [](const Target&, BSTR&) { return S_FALSE; });
}

HRESULT MsaaObject::get_accRole(VARIANT child, VARIANT* result) {
  return ForChild(child, result, [](const Target& target, VARIANT& role) {
    role = VariantOfInt(target.arrow != 0 ? ROLE_SYSTEM_PUSHBUTTON : RoleOf(target.node->role));
    return S_OK;
  });
}

HRESULT MsaaObject::get_accState(VARIANT child, VARIANT* result) {
  return ForChild(child, result, [](const Target& target, VARIANT& state) {
    long flags = StateOf(*target.node);
    // The arrows share their spin button's visibility and availability only.
    if (target.arrow != 0)
      flags &= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_UNAVAILABLE;
    state = VariantOfInt(flags);
    return S_OK;
  });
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
  return ForChild(child, result, [](const Target& target, BSTR& shortcut) {
    // An arrow has its own key; the spin button has both.
    const std::string keys =
        target.arrow == 0
            ? ActionKeys(*target.node)
            : ActionKey(*target.node, target.arrow == PreviousArrow ? AccessibleAction::Decrement
                                                                    : AccessibleAction::Increment);
    return TextResult(keys, shortcut);
  });
}

HRESULT MsaaObject::get_accFocus(VARIANT* result) {
  return WithNode(result, [&](const LiveNode& self, VARIANT& focus) {
    const int focused = self.tree->focus;
    // With the focus on node 4, the object of node 4 answers CHILDID_SELF, an object above it
    // answers with a new object for node 4, and one elsewhere in the tree answers S_FALSE.
    if (focused != node_ && !Descends(*self.tree, focused, node_)) return S_FALSE;
    focus = Reference(focused);
    return S_OK;
  });
}

HRESULT MsaaObject::get_accSelection(VARIANT* result) {
  // Leaves an empty variant, so the caller may clear it in spite of the error.
  if (result != nullptr) VariantInit(result);
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT MsaaObject::get_accDefaultAction(VARIANT child, BSTR* result) {
  return ForChild(child, result, [](const Target& target, BSTR& action) {
    // The same condition as in accDoDefaultAction, so that an action named here can also be
    // carried out. Change the two together.
    if (target.arrow == 0 && !Offers(*target.node, AccessibleAction::Press))
      return DISP_E_MEMBERNOTFOUND;
    return TextResult("Press", action);
  });
}

HRESULT MsaaObject::accSelect(long flags, VARIANT child) {
  return ForChild(child, [&](const Target& target) {
    if (target.arrow != 0) return E_INVALIDARG;
    // Compares the whole value, so taking the focus combined with a selection flag is refused as
    // well.
    if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
    if (!TakesFocus(*target.tree, *target.node)) return S_FALSE;
    return Ask(target.id, AccessibleAction::Focus);
  });
}

HRESULT MsaaObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  *left = *top = *width = *height = 0;
  return ForChild(child, [&](const Target& target) {
    // The rectangle stays all zeros here. A node scrolled out of view but still Visible does get
    // its place.
    if (!(target.node->states & states::Visible)) return S_FALSE;
    Rect bounds = target.node->bounds;
    if (target.arrow != 0) bounds = ArrowBounds(bounds, target.arrow);
    // The snapshot keeps bounds relative to the client area, and the origin is asked for on each
    // call, so a moved window needs no new snapshot. Bounds at (20, 30) with the origin at (300,
    // 200) give (320, 230).
    const Point origin = bridge_->ClientOrigin();
    *left = bounds.left + origin.x;
    *top = bounds.top + origin.y;
    *width = bounds.width;
    *height = bounds.height;
    return S_OK;
  });
}

HRESULT MsaaObject::accNavigate(long direction, VARIANT start, VARIANT* result) {
  return ForChild(start, result, [&](const Target& target, VARIANT& found) {
    const AccessibleNode& node = *target.node;
    switch (direction) {
      case NAVDIR_FIRSTCHILD:
      case NAVDIR_LASTCHILD: {
        // Only this object's own node can be entered. For the children of another node the client
        // has to ask that node's object.
        if (target.arrow != 0 || target.id != node_) return E_INVALIDARG;
        const bool first = direction == NAVDIR_FIRSTCHILD;
        if (IsArrowOwner(node)) {
          found = Reference(node_, first ? PreviousArrow : NextArrow);
          return S_OK;
        }
        if (node.children.empty()) return S_FALSE;
        found = Reference(first ? node.children.front() : node.children.back());
        return S_OK;
      }
      case NAVDIR_NEXT:
      case NAVDIR_PREVIOUS: {
        const bool next = direction == NAVDIR_NEXT;
        if (target.arrow != 0) {
          // Ends the walk at the outer side of each arrow: next from the first arrow goes on to
          // the second, next from the second finds nothing, and previous works the other way
          // round.
          if ((target.arrow == PreviousArrow) != next) return S_FALSE;
          found = Reference(node_, next ? NextArrow : PreviousArrow);
          return S_OK;
        }
        const int sibling = SiblingOf(*target.tree, target.id, next ? 1 : -1);
        // A negative sibling means that the row ends here.
        if (sibling < 0) return S_FALSE;
        found = Reference(sibling);
        return S_OK;
      }
      default:
        // Moves by direction on the screen, such as NAVDIR_UP, are not offered.
        return DISP_E_MEMBERNOTFOUND;
    }
  });
}

HRESULT MsaaObject::accHitTest(long x, long y, VARIANT* result) {
  return WithNode(result, [&](const LiveNode& self, VARIANT& found) {
    const Point origin = bridge_->ClientOrigin();
    Point at;
    // The origin is negated in 64 bits, where even the smallest 32-bit value has a counterpart. A
    // point that cannot be moved counts as a miss, like one outside the bounds.
    if (!MovedPoint(x, y, -std::int64_t{origin.x}, -std::int64_t{origin.y}, at) ||
        !self.node->bounds.Contains(at))
      return S_FALSE;
    const int node = NodeAt(*self.tree, node_, at);
    int arrow = 0;
    // The point is known to lie within the spin button, so testing the first arrow's half settles
    // which of the two it hits.
    if (node == node_ && IsArrowOwner(*self.node))
      arrow =
          ArrowBounds(self.node->bounds, PreviousArrow).Contains(at) ? PreviousArrow : NextArrow;
    found = Reference(node, arrow);
    return S_OK;
  });
}

HRESULT MsaaObject::accDoDefaultAction(VARIANT child) {
  return ForChild(child, [&](const Target& target) {
    AccessibleAction action = AccessibleAction::Press;
    // An arrow has no node, so its press becomes a step of the spin button, whose id the target
    // carries.
    if (target.arrow != 0) {
      action =
          target.arrow == PreviousArrow ? AccessibleAction::Decrement : AccessibleAction::Increment;
    } else if (!Offers(*target.node, AccessibleAction::Press)) {
      return DISP_E_MEMBERNOTFOUND;
    }
    return Ask(target.id, action);
  });
}

HRESULT MsaaObject::put_accName(VARIANT, BSTR) {
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT MsaaObject::put_accValue(VARIANT child, BSTR value) {
  return ForChild(child, [&](const Target& target) {
    if (target.arrow != 0 || !target.node->hasValue) return DISP_E_MEMBERNOTFOUND;
    // In the same terms as accValue reads it: "880" asks for the last square.
    int requested = 0;
    // A null string arrives as an empty text. Text that cannot be read as a value is refused
    // before anything is asked of the window.
    if (!ValueOfShownText(*target.node, Utf8FromBstr(value), requested)) return E_INVALIDARG;
    return Ask(target.id, AccessibleAction::SetValue, requested);
  });
}

// Publish stores the new tree before it calls this, so a client that reacts to an event at once
// already reads the state it tells of. The events go out in the order of the changes, as children
// of the client area.
void NotifyWinEvents(HWND window, const AccessibleUpdate& update) {
  for (const AccessibleChange& change : update.changes) {
    const LONG child = ChildIdOf(change.node);
    // May be null when the new tree lacks the node. Only text and focus changes depend on it; the
    // others need just the id.
    const AccessibleNode* node = NodeOf(*update.tree, change.node);
    switch (change.kind) {
      case AccessibleChange::Kind::Structure:
        // Sent for the client area as a whole, whichever node has changed, so clients read the
        // tree again from the top.
        NotifyWinEvent(EVENT_OBJECT_REORDER, window, OBJID_CLIENT, CHILDID_SELF);
        break;
      case AccessibleChange::Kind::Name:
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
        break;
      case AccessibleChange::Kind::Text:
        // Changed text is announced only for nodes marked as polite live regions; elsewhere it
        // passes in silence.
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
      // Listed so that the switch covers it, but no event is sent for it here.
      case AccessibleChange::Kind::CurrentCell:
        break;
    }
  }
}

}  // namespace ui::win32
