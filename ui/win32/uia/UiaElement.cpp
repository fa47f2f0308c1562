// Roles map to control types and patterns: the button is a Button with Invoke, a label is Text
// (a polite live region for the status lines), the grid is a DataGrid with Grid and Table and its
// cells DataItems with GridItem and TableItem, the arrows a Spinner with RangeValue for the number
// and Value for the text that screen readers speak.
#include "ui/win32/uia/UiaElement.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "ui/AccessibleLookup.h"
#include "ui/ClientNumbers.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/uia/ComSupport.h"
#include "ui/win32/uia/UiaProperties.h"

namespace ui::win32 {
namespace {

using namespace uia;

// The error for a call that the element does not support in its state.
constexpr HRESULT E_InvalidOperation = static_cast<HRESULT>(0x80131509);

// An empty list of elements.
HRESULT NoElements(SAFEARRAY** result) {
  // COM callers may pass null, which gets an error here instead of a crash; the methods that do
  // not go through WithNode check for it themselves.
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  // Success, since having no elements is a valid answer and not a failure; the null array stands
  // for none.
  return S_OK;
}

// Each interface is a separate base with its own method table, so the cast must go through
// Interface to land on the right part of the object. Turning &element into void* directly would
// give the object's start, and calls through it could reach the wrong methods. The void* result
// lets one function pointer type serve every row of the table.
template <typename Interface>
void* InterfaceOf(UiaElement& element) {
  return static_cast<Interface*>(&element);
}

// The control patterns, as one table: the interface that implements each, and which nodes offer
// it. QueryInterface and GetPatternProvider both come from it.
struct Pattern {
  // What GetPatternProvider searches by, while QueryInterface searches by iid.
  PATTERNID id;
  // A reference to a constant at namespace scope, which outlives the table.
  const IID& iid;
  void* (*interfaceOf)(UiaElement& element);
  // Asked about the node of the newest snapshot on each call, so nothing about it is stored in the
  // element.
  bool (*offeredBy)(const AccessibleNode& node);
};

bool IsTable(const AccessibleNode& node) {
  return node.role == AccessibleRole::Table;
}

bool IsTableCell(const AccessibleNode& node) {
  return node.role == AccessibleRole::TableCell;
}

// Decides for both Value and RangeValue, so that a node's text and number come together.
bool HasValue(const AccessibleNode& node) {
  return node.hasValue;
}

// Goes by the action the node offers, not by its role.
bool IsPressable(const AccessibleNode& node) {
  return Offers(node, AccessibleAction::Press);
}

// To add a pattern, add a row here and have UiaElement implement the interface. Each id and each
// iid occurs once, so the order of the rows does not matter.
const Pattern kPatterns[] = {
    {pattern::Invoke, IID_IInvokeProvider, InterfaceOf<IInvokeProvider>, IsPressable},
    {pattern::Value, IID_IValueProvider, InterfaceOf<IValueProvider>, HasValue},
    {pattern::RangeValue, IID_IRangeValueProvider, InterfaceOf<IRangeValueProvider>, HasValue},
    {pattern::Grid, IID_IGridProvider, InterfaceOf<IGridProvider>, IsTable},
    {pattern::Table, IID_ITableProvider, InterfaceOf<ITableProvider>, IsTable},
    {pattern::GridItem, IID_IGridItemProvider, InterfaceOf<IGridItemProvider>, IsTableCell},
    {pattern::TableItem, IID_ITableItemProvider, InterfaceOf<ITableItemProvider>, IsTableCell},
};

// Takes a predicate so that the same search works by pattern id or by interface id. The result
// points into the static table and stays valid; nullptr means that no row matches.
template <typename Matches>
const Pattern* FindPattern(Matches matches) {
  for (const Pattern& pattern : kPatterns)
    if (matches(pattern)) return &pattern;
  return nullptr;
}

}  // namespace

// Serves the getters that need nothing but the node: WithNode checks and clears result and reports
// a node that is gone, then field's return value becomes the answer. The node reference is good
// only during the call, while self holds the snapshot.
template <typename Result, typename Field>
HRESULT UiaElement::Read(Result* result, Field field) {
  return WithNode(result, [&](const LiveNode& self, Result& out) {
    out = field(*self.node);
    return S_OK;
  });
}

// Makes a new object whose single reference passes to the caller, so a method may store it in an
// out parameter without AddRef. Whether the node exists is not checked here; the new element finds
// that out when it is called. Two calls for one node give two objects, which clients match by
// runtime id.
template <typename Interface>
Interface* UiaElement::Element(int node) const {
  return static_cast<Interface*>(Create(bridge_, node));
}

HRESULT UiaElement::QueryInterface(REFIID iid, void** result) {
  // IUnknown goes through one fixed base, since COM compares objects by that pointer and it must
  // be the same on every request.
  if (iid == IID_IUnknown || iid == IID_IRawElementProviderSimple)
    return Hand(static_cast<IRawElementProviderSimple*>(this), result);
  if (iid == IID_IRawElementProviderFragment)
    return Hand(static_cast<IRawElementProviderFragment*>(this), result);
  // Only node 0 is the root; any other element answers E_NOINTERFACE through the nullptr.
  if (iid == IID_IRawElementProviderFragmentRoot)
    return Hand(node_ == 0 ? static_cast<IRawElementProviderFragmentRoot*>(this) : nullptr, result);
  const Pattern* pattern = FindPattern([&](const Pattern& p) { return p.iid == iid; });
  // The pattern interfaces depend on the node as it is now, so a gone node offers none, while the
  // interfaces above are handed out without a look at the snapshot.
  const LiveNode self = Resolve();
  const bool offered = pattern != nullptr && self.node != nullptr && pattern->offeredBy(*self.node);
  return Hand(offered ? pattern->interfaceOf(*this) : nullptr, result);
}

HRESULT UiaElement::get_ProviderOptions(ProviderOptions* result) {
  if (result == nullptr) return E_POINTER;
  // Called on any thread, without COM's apartments: every call reads an immutable snapshot.
  *result = ProviderOptions_ServerSideProvider;
  return S_OK;
}

// An unknown pattern, or one the node does not offer, leaves the cleared nullptr and still
// succeeds.
HRESULT UiaElement::GetPatternProvider(PATTERNID id, IUnknown** result) {
  return WithNode(result, [&](const LiveNode& self, IUnknown*& provider) {
    const Pattern* pattern = FindPattern([&](const Pattern& p) { return p.id == id; });
    if (pattern != nullptr && pattern->offeredBy(*self.node)) {
      // Any interface of this object will do, because the caller goes on to query the pattern's
      // own, which QueryInterface finds in the same table.
      provider = static_cast<IRawElementProviderSimple*>(this);
      // The pointer handed out is a reference that the caller will release; without this, that
      // release could delete the element while others still use it.
      AddRef();
    }
    return S_OK;
  });
}

// A property that is not in the table leaves the variant empty with S_OK, which tells UI
// Automation that this provider has no value for it.
HRESULT UiaElement::GetPropertyValue(PROPERTYID id, VARIANT* result) {
  return WithNode(result, [&](const LiveNode& self, VARIANT& value) {
    if (const UiaProperty* property = FindUiaProperty(id))
      value = property->read(*self.tree, self.id, *self.node);
    return S_OK;
  });
}

HRESULT UiaElement::get_HostRawElementProvider(IRawElementProviderSimple** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  // Only the root is backed by a window; other elements answer nullptr with success.
  if (node_ != 0) return S_OK;
  HWND window = bridge_->Window();
  if (window == nullptr) return E_ElementNotAvailable;
  return UiaHostProviderFromHwnd(window, result);
}

// A target that stays negative, as for the first child of a node without children, leaves nullptr
// with S_OK: there is nothing in that direction, which is no error.
HRESULT UiaElement::Navigate(NavigateDirection direction, IRawElementProviderFragment** result) {
  return WithNode(result, [&](const LiveNode& self, IRawElementProviderFragment*& found) {
    const std::vector<int>& children = self.node->children;
    int target = -1;
    switch (direction) {
      case NavigateDirection_Parent:
        target = self.node->parent;
        break;
      case NavigateDirection_NextSibling:
        // The step is 1 for the next sibling and -1 for the previous one.
        target = SiblingOf(*self.tree, node_, 1);
        break;
      case NavigateDirection_PreviousSibling:
        target = SiblingOf(*self.tree, node_, -1);
        break;
      case NavigateDirection_FirstChild:
        if (!children.empty()) target = children.front();
        break;
      case NavigateDirection_LastChild:
        if (!children.empty()) target = children.back();
        break;
    }
    if (target >= 0) found = Element<IRawElementProviderFragment>(target);
    return S_OK;
  });
}

// Built from the node id alone, so it needs no snapshot and two elements for one node agree: node
// 5 gives {3, 5}. It also answers for a node that is gone.
HRESULT UiaElement::GetRuntimeId(SAFEARRAY** result) {
  if (result == nullptr) return E_POINTER;
  // The root's id is its window's, which UI Automation takes from the host.
  *result = node_ == 0 ? nullptr : IntArray({AppendRuntimeId, node_});
  return S_OK;
}

HRESULT UiaElement::get_BoundingRectangle(UiaRect* result) {
  return WithNode(result, [&](const LiveNode& self, UiaRect& rect) {
    // The root's rectangle is its window's, which UI Automation takes from the host.
    if (node_ == 0 || !(self.node->states & states::Visible)) return S_OK;
    // Bounds are relative to the client area and the answer is in screen pixels: left 10 with the
    // client origin at 200 gives 210. A node that is not visible has returned above with the
    // rectangle cleared to zeros.
    const Rect& bounds = self.node->bounds;
    const Point origin = bridge_->ClientOrigin();
    rect = {double(bounds.left + origin.x), double(bounds.top + origin.y), double(bounds.width),
            double(bounds.height)};
    return S_OK;
  });
}

HRESULT UiaElement::GetEmbeddedFragmentRoots(SAFEARRAY** result) {
  return NoElements(result);
}

// The snapshot only decides whether the node may take the focus; the window's thread carries out
// the move, as this call may come from any thread.
HRESULT UiaElement::SetFocus() {
  return WithNode([&](const LiveNode& self) {
    if (!TakesFocus(*self.tree, *self.node)) return E_InvalidOperation;
    return Ask(node_, AccessibleAction::Focus);
  });
}

// Also answers on the root itself, with a new object, and needs no snapshot.
HRESULT UiaElement::get_FragmentRoot(IRawElementProviderFragmentRoot** result) {
  if (result == nullptr) return E_POINTER;
  *result = Element<IRawElementProviderFragmentRoot>(0);
  return S_OK;
}

HRESULT UiaElement::ElementProviderFromPoint(double x, double y,
                                             IRawElementProviderFragment** result) {
  return WithNode(result, [&](const LiveNode& self, IRawElementProviderFragment*& found) {
    const Point origin = bridge_->ClientOrigin();
    Point at;
    // Undoes the shift of get_BoundingRectangle: with the client origin at 200, a screen x of 210
    // becomes 10. The origin is widened before it is negated, since the lowest int has no positive
    // counterpart. A point that gives no pixel is answered with nullptr and S_OK.
    if (!PixelOfPoint(x, y, -std::int64_t{origin.x}, -std::int64_t{origin.y}, at)) return S_OK;
    const int node = NodeAt(*self.tree, 0, at);
    // A hit on the root itself is answered with nullptr, by which UI Automation understands the
    // root.
    if (node != 0) found = Element<IRawElementProviderFragment>(node);
    return S_OK;
  });
}

HRESULT UiaElement::GetFocus(IRawElementProviderFragment** result) {
  return WithNode(result, [&](const LiveNode& self, IRawElementProviderFragment*& found) {
    // Neither the root nor a negative id counts as a focused child, so nullptr is returned for
    // both.
    if (self.tree->focus > 0) found = Element<IRawElementProviderFragment>(self.tree->focus);
    return S_OK;
  });
}

HRESULT UiaElement::Invoke() {
  return WithNode([&](const LiveNode& self) {
    // A disabled node still offers the pattern, so the refusal has to come here.
    if (!(self.node->states & states::Enabled)) return E_InvalidOperation;
    return Ask(node_, AccessibleAction::Press);
  });
}

HRESULT UiaElement::SetValue(LPCWSTR value) {
  return WithNode([&](const LiveNode& self) {
    int target = 0;
    // The null check comes first because the conversion reads the string. Text that does not give
    // a value for this node is refused before the enabled state is looked at, so a bad argument
    // gets its own error even on a disabled node.
    if (value == nullptr || !ValueOfShownText(*self.node, Utf8FromWide(value), target))
      return E_INVALIDARG;
    if (!(self.node->states & states::Enabled)) return E_InvalidOperation;
    return Ask(node_, AccessibleAction::SetValue, target);
  });
}

HRESULT UiaElement::SetValue(double value) {
  return WithNode([&](const LiveNode& self) {
    // Written as a negated range check so that NaN, which fails every comparison, is refused too;
    // testing for below or above would let it through to the rounding.
    if (!(value >= self.node->minimum && value <= self.node->maximum)) return E_INVALIDARG;
    if (!(self.node->states & states::Enabled)) return E_InvalidOperation;
    // Rounds to the nearest whole number, halves away from zero, after the range check: with
    // limits 1 and 9, 8.5 passes and becomes 9, while 9.2 has already been refused.
    const int target = static_cast<int>(std::lround(value));
    return Ask(node_, AccessibleAction::SetValue, target);
  });
}

// Answers IValueProvider with the text as shown; the overload below answers IRangeValueProvider
// with the number. The caller frees the string.
HRESULT UiaElement::get_Value(BSTR* result) {
  return Read(result, [](const AccessibleNode& node) { return BstrFromUtf8(ShownValue(node)); });
}

HRESULT UiaElement::get_Value(double* result) {
  return Read(result, [](const AccessibleNode& node) -> double { return double(node.value); });
}

// One override for both value interfaces. A disabled node reads as read-only, in step with the two
// SetValue methods, which refuse it.
HRESULT UiaElement::get_IsReadOnly(BOOL* result) {
  return Read(result, [](const AccessibleNode& node) -> BOOL {
    return BOOL{!(node.states & states::Enabled)};
  });
}

HRESULT UiaElement::get_Maximum(double* result) {
  return Read(result, [](const AccessibleNode& node) -> double { return double(node.maximum); });
}

HRESULT UiaElement::get_Minimum(double* result) {
  return Read(result, [](const AccessibleNode& node) -> double { return double(node.minimum); });
}

// One press steps by one; the arrows have no larger step.
HRESULT UiaElement::get_LargeChange(double* result) {
  return Read(result, [](const AccessibleNode&) -> double { return 1.0; });
}

HRESULT UiaElement::get_SmallChange(double* result) {
  return Read(result, [](const AccessibleNode&) -> double { return 1.0; });
}

HRESULT UiaElement::get_RowCount(int* result) {
  return Read(result, [](const AccessibleNode& node) -> int { return node.rows; });
}

HRESULT UiaElement::get_ColumnCount(int* result) {
  return Read(result, [](const AccessibleNode& node) -> int { return node.columns; });
}

// Fixed for every table, so the node is not read, but Read still reports a node that is gone.
HRESULT UiaElement::get_RowOrColumnMajor(RowOrColumnMajor* result) {
  return Read(result,
              [](const AccessibleNode&) -> RowOrColumnMajor { return RowOrColumnMajor_RowMajor; });
}

HRESULT UiaElement::get_Row(int* result) {
  return Read(result, [](const AccessibleNode& node) -> int { return node.row; });
}

HRESULT UiaElement::get_Column(int* result) {
  return Read(result, [](const AccessibleNode& node) -> int { return node.column; });
}

// A cell covers exactly one row and one column, so both spans are constant.
HRESULT UiaElement::get_RowSpan(int* result) {
  return Read(result, [](const AccessibleNode&) -> int { return 1; });
}

HRESULT UiaElement::get_ColumnSpan(int* result) {
  return Read(result, [](const AccessibleNode&) -> int { return 1; });
}

HRESULT UiaElement::GetItem(int row, int column, IRawElementProviderSimple** result) {
  return WithNode(result, [&](const LiveNode& self, IRawElementProviderSimple*& item) {
    const int cell = CellAt(*self.tree, node_, row, column);
    // A row or column for which the table has no cell is the caller's mistake, unlike a missing
    // neighbour in Navigate, which is a success with nullptr.
    if (cell < 0) return E_INVALIDARG;
    item = Element<IRawElementProviderSimple>(cell);
    return S_OK;
  });
}

HRESULT UiaElement::get_ContainingGrid(IRawElementProviderSimple** result) {
  return WithNode(result, [&](const LiveNode& self, IRawElementProviderSimple*& grid) {
    // A cell's parent is its grid, so no search is needed.
    grid = Element<IRawElementProviderSimple>(self.node->parent);
    return S_OK;
  });
}

// The grid has no header row or column.
HRESULT UiaElement::GetRowHeaders(SAFEARRAY** result) {
  return NoElements(result);
}

HRESULT UiaElement::GetColumnHeaders(SAFEARRAY** result) {
  return NoElements(result);
}

HRESULT UiaElement::GetRowHeaderItems(SAFEARRAY** result) {
  return NoElements(result);
}

HRESULT UiaElement::GetColumnHeaderItems(SAFEARRAY** result) {
  return NoElements(result);
}

// Raises property changes first, then the other events, then the spoken messages. Each element
// made here lives for one call and is released right after; UI Automation takes its own references
// if it needs the element longer.
void RaiseAutomationEvents(const std::shared_ptr<AccessibleBridge>& bridge,
                           const AccessibleUpdate& update) {
  for (UiaPropertyChange& change : PropertyChangesOf(update)) {
    UiaElement* element = UiaElement::Create(bridge, change.node);
    // The result is not looked at, so one event that fails does not hold back the rest.
    UiaRaiseAutomationPropertyChangedEvent(element, change.property, change.before, change.after);
    element->Release();
    // Both variants may own strings, which the raise call does not take over; they are freed only
    // once it has returned.
    VariantClear(&change.before);
    VariantClear(&change.after);
  }
  // The events that are not property changes.
  for (const AccessibleChange& change : update.changes) {
    const AccessibleNode* node = NodeOf(*update.tree, change.node);
    // A change may name a node that the update's tree does not have; there is nothing to raise for
    // it.
    if (node == nullptr) continue;
    // Zero stands for no event. The variable does not hide the namespace of the same name, since
    // only namespaces and types count before a double colon.
    EVENTID event = 0;
    switch (change.kind) {
      case AccessibleChange::Kind::Text:
        // Text that changes outside a live region raises nothing here.
        if (node->live == AccessibleLive::Polite) event = event::LiveRegionChanged;
        break;
      case AccessibleChange::Kind::Focus:
        event = event::AutomationFocusChanged;
        break;
      // These kinds raise no event in this loop. They are listed without a default so that a
      // compiler can warn when a new kind is added and not handled.
      case AccessibleChange::Kind::Structure:
      case AccessibleChange::Kind::Name:
      case AccessibleChange::Kind::States:
      case AccessibleChange::Kind::Bounds:
      case AccessibleChange::Kind::Value:
      case AccessibleChange::Kind::CurrentCell:
        break;
    }
    if (event == 0) continue;
    UiaElement* element = UiaElement::Create(bridge, change.node);
    UiaRaiseAutomationEvent(element, event);
    element->Release();
  }
  if (!update.messages.empty()) RaiseNotifications(bridge, update.messages);
}

// Looks the function up on the first call and keeps the pointer for later ones. Returning a
// reference lets a caller put another function in its place, which RaiseNotifications then uses,
// as it reads the pointer on every call.
RaiseNotificationEvent& NotificationRaiser() {
  static auto raise = reinterpret_cast<RaiseNotificationEvent>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"uiautomationcore.dll"), "UiaRaiseNotificationEvent")));
  return raise;
}

void RaiseNotifications(const std::shared_ptr<AccessibleBridge>& bridge,
                        const std::vector<AccessibleMessage>& messages) {
  // Windows before 10 (1709) lacks the function: there nothing is said unasked.
  const RaiseNotificationEvent raise = NotificationRaiser();
  // Leaves before anything is allocated, so there is nothing to release.
  if (raise == nullptr) return;
  // Messages belong to no single node, so all of them are raised on the root element, which the
  // loop shares.
  UiaElement* window = UiaElement::Create(bridge, 0);
  for (const AccessibleMessage& message : messages) {
    // A result is said in full; of the positions a screen reader has not said yet, only the
    // newest, since each activity's messages are queued on their own.
    const bool result = message.kind == AccessibleMessage::Kind::Result;
    // The activity string groups messages in the queue: results and positions need different ones,
    // or a newer position could push out a result that is still waiting.
    BSTR activity = SysAllocString(result ? L"Veltrum.Announcement" : L"Veltrum.Position");
    BSTR spoken = SysAllocString(WideFromUtf8(message.text).c_str());
    raise(window, result ? NotificationKind_ActionCompleted : NotificationKind_Other,
          result ? NotificationProcessing_ImportantAll : NotificationProcessing_MostRecent, spoken,
          activity);
    // The raise call only reads its strings, so both are freed here for each message.
    SysFreeString(spoken);
    SysFreeString(activity);
  }
  window->Release();
}

}  // namespace ui::win32
