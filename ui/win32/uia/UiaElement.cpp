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

namespace ui::win32 {
namespace {

using namespace uia;

// The error for a call that the element does not support in its state.
constexpr HRESULT E_InvalidOperation = static_cast<HRESULT>(0x80131509);

CONTROLTYPEID ControlTypeOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Frame:
      return control::Window;
    case AccessibleRole::PushButton:
      return control::Button;
    case AccessibleRole::Label:
      return control::Text;
    case AccessibleRole::Table:
      return control::DataGrid;
    case AccessibleRole::TableCell:
      return control::DataItem;
    case AccessibleRole::SpinButton:
      return control::Spinner;
    case AccessibleRole::StatusBar:
      return control::StatusBar;
    case AccessibleRole::Panel:
    case AccessibleRole::Unknown:
      break;
  }
  return control::Pane;
}

// An empty list of elements.
HRESULT NoElements(SAFEARRAY** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  return S_OK;
}

}  // namespace

UiaElement* UiaElement::Create(std::shared_ptr<AccessibleBridge> bridge, int node) {
  return new UiaElement(std::move(bridge), node);
}

UiaElement::UiaElement(std::shared_ptr<AccessibleBridge> bridge, int node)
    : bridge_(std::move(bridge)), node_(node) {}

const AccessibleNode* UiaElement::Node(std::shared_ptr<const AccessibleTree>& tree) const {
  tree = bridge_->Tree();
  return tree == nullptr ? nullptr : NodeOf(*tree, node_);
}

template <typename Interface>
Interface* UiaElement::Element(int node) const {
  return static_cast<Interface*>(new UiaElement(bridge_, node));
}

bool UiaElement::OffersPattern(const AccessibleNode& node, PATTERNID pattern) {
  switch (pattern) {
    case pattern::Invoke:
      return Offers(node, AccessibleAction::Press);
    case pattern::Value:
    case pattern::RangeValue:
      return node.hasValue;
    case pattern::Grid:
    case pattern::Table:
      return node.role == AccessibleRole::Table;
    case pattern::GridItem:
    case pattern::TableItem:
      return node.role == AccessibleRole::TableCell;
    default:
      return false;
  }
}

HRESULT UiaElement::QueryInterface(REFIID iid, void** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  PATTERNID pattern = 0;
  if (iid == IID_IUnknown || iid == IID_IRawElementProviderSimple) {
    *result = static_cast<IRawElementProviderSimple*>(this);
  } else if (iid == IID_IRawElementProviderFragment) {
    *result = static_cast<IRawElementProviderFragment*>(this);
  } else if (iid == IID_IRawElementProviderFragmentRoot && node_ == 0) {
    *result = static_cast<IRawElementProviderFragmentRoot*>(this);
  } else if (iid == IID_IInvokeProvider) {
    pattern = pattern::Invoke;
    *result = static_cast<IInvokeProvider*>(this);
  } else if (iid == IID_IValueProvider) {
    pattern = pattern::Value;
    *result = static_cast<IValueProvider*>(this);
  } else if (iid == IID_IRangeValueProvider) {
    pattern = pattern::RangeValue;
    *result = static_cast<IRangeValueProvider*>(this);
  } else if (iid == IID_IGridProvider) {
    pattern = pattern::Grid;
    *result = static_cast<IGridProvider*>(this);
  } else if (iid == IID_ITableProvider) {
    pattern = pattern::Table;
    *result = static_cast<ITableProvider*>(this);
  } else if (iid == IID_IGridItemProvider) {
    pattern = pattern::GridItem;
    *result = static_cast<IGridItemProvider*>(this);
  } else if (iid == IID_ITableItemProvider) {
    pattern = pattern::TableItem;
    *result = static_cast<ITableItemProvider*>(this);
  }
  if (pattern != 0) {
    std::shared_ptr<const AccessibleTree> tree;
    const AccessibleNode* node = Node(tree);
    if (node == nullptr || !OffersPattern(*node, pattern)) *result = nullptr;
  }
  if (*result == nullptr) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

HRESULT UiaElement::get_ProviderOptions(ProviderOptions* result) {
  if (result == nullptr) return E_POINTER;
  // Called on any thread, without COM's apartments: every call reads an immutable snapshot.
  *result = ProviderOptions_ServerSideProvider;
  return S_OK;
}

HRESULT UiaElement::GetPatternProvider(PATTERNID pattern, IUnknown** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  if (OffersPattern(*node, pattern)) {
    *result = static_cast<IRawElementProviderSimple*>(this);
    AddRef();
  }
  return S_OK;
}

HRESULT UiaElement::GetPropertyValue(PROPERTYID property, VARIANT* result) {
  if (result == nullptr) return E_POINTER;
  VariantInit(result);
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  switch (property) {
    case property::ControlType:
      *result = VariantOfInt(ControlTypeOf(node->role));
      break;
    case property::Name:
      if (!node->name.empty()) *result = VariantOfText(node->name);
      break;
    case property::AcceleratorKey:
      if (const std::string keys = ActionKeys(*node); !keys.empty()) *result = VariantOfText(keys);
      break;
    case property::HasKeyboardFocus:
      *result = VariantOfBool(tree->focus == node_);
      break;
    case property::IsKeyboardFocusable:
      *result = VariantOfBool(node->states & states::Focusable);
      break;
    case property::IsEnabled:
      *result = VariantOfBool(node->states & states::Enabled);
      break;
    case property::IsOffscreen:
      *result = VariantOfBool(!(node->states & states::Showing));
      break;
    case property::LiveSetting:
      if (node->live == AccessibleLive::Polite) *result = VariantOfInt(LiveSetting_Polite);
      break;
    case property::Orientation:
      if (node->role == AccessibleRole::SpinButton)
        *result = VariantOfInt(OrientationType_Horizontal);
      break;
    default:
      break;
  }
  return S_OK;
}

HRESULT UiaElement::get_HostRawElementProvider(IRawElementProviderSimple** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  if (node_ != 0) return S_OK;
  HWND window = bridge_->Window();
  if (window == nullptr) return E_ElementNotAvailable;
  return UiaHostProviderFromHwnd(window, result);
}

HRESULT UiaElement::Navigate(NavigateDirection direction, IRawElementProviderFragment** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  int target = -1;
  switch (direction) {
    case NavigateDirection_Parent:
      target = node->parent;
      break;
    case NavigateDirection_NextSibling:
    case NavigateDirection_PreviousSibling:
      target = SiblingOf(*tree, node_, direction == NavigateDirection_NextSibling ? 1 : -1);
      break;
    case NavigateDirection_FirstChild:
      if (!node->children.empty()) target = node->children.front();
      break;
    case NavigateDirection_LastChild:
      if (!node->children.empty()) target = node->children.back();
      break;
  }
  if (target >= 0) *result = Element<IRawElementProviderFragment>(target);
  return S_OK;
}

HRESULT UiaElement::GetRuntimeId(SAFEARRAY** result) {
  if (result == nullptr) return E_POINTER;
  // The root's id is its window's, which UI Automation takes from the host.
  *result = node_ == 0 ? nullptr : IntArray({AppendRuntimeId, node_});
  return S_OK;
}

HRESULT UiaElement::get_BoundingRectangle(UiaRect* result) {
  if (result == nullptr) return E_POINTER;
  *result = {};
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  // The root's rectangle is its window's, which UI Automation takes from the host.
  if (node_ == 0 || !(node->states & states::Visible)) return S_OK;
  const Point origin = bridge_->ClientOrigin();
  *result = {double(node->bounds.left + origin.x), double(node->bounds.top + origin.y),
             double(node->bounds.width), double(node->bounds.height)};
  return S_OK;
}

HRESULT UiaElement::GetEmbeddedFragmentRoots(SAFEARRAY** result) {
  return NoElements(result);
}

HRESULT UiaElement::SetFocus() {
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  if (!TakesFocus(*tree, *node)) return E_InvalidOperation;
  return bridge_->Request(node_, AccessibleAction::Focus) ? S_OK : E_ElementNotAvailable;
}

HRESULT UiaElement::get_FragmentRoot(IRawElementProviderFragmentRoot** result) {
  if (result == nullptr) return E_POINTER;
  *result = Element<IRawElementProviderFragmentRoot>(0);
  return S_OK;
}

HRESULT UiaElement::ElementProviderFromPoint(double x, double y,
                                             IRawElementProviderFragment** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  if (Node(tree) == nullptr) return E_ElementNotAvailable;
  const Point origin = bridge_->ClientOrigin();
  Point at;
  if (!PixelOfPoint(x, y, -std::int64_t{origin.x}, -std::int64_t{origin.y}, at)) return S_OK;
  const int found = NodeAt(*tree, 0, at);
  if (found != 0) *result = Element<IRawElementProviderFragment>(found);
  return S_OK;
}

HRESULT UiaElement::GetFocus(IRawElementProviderFragment** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  if (Node(tree) == nullptr) return E_ElementNotAvailable;
  if (tree->focus > 0) *result = Element<IRawElementProviderFragment>(tree->focus);
  return S_OK;
}

HRESULT UiaElement::Invoke() {
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  if (!(node->states & states::Enabled)) return E_InvalidOperation;
  return bridge_->Request(node_, AccessibleAction::Press) ? S_OK : E_ElementNotAvailable;
}

HRESULT UiaElement::SetValue(LPCWSTR value) {
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  int target = 0;
  if (value == nullptr || !ValueOfShownText(*node, Utf8FromWide(value), target))
    return E_INVALIDARG;
  if (!(node->states & states::Enabled)) return E_InvalidOperation;
  return bridge_->Request(node_, AccessibleAction::SetValue, target) ? S_OK : E_ElementNotAvailable;
}

HRESULT UiaElement::SetValue(double value) {
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  if (!(value >= node->minimum && value <= node->maximum)) return E_INVALIDARG;
  if (!(node->states & states::Enabled)) return E_InvalidOperation;
  const int target = static_cast<int>(std::lround(value));
  return bridge_->Request(node_, AccessibleAction::SetValue, target) ? S_OK : E_ElementNotAvailable;
}

template <typename Result, typename Field>
HRESULT UiaElement::Read(Result* result, Field field) const {
  if (result == nullptr) return E_POINTER;
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  *result = field(*node);
  return S_OK;
}

HRESULT UiaElement::get_Value(BSTR* result) {
  return Read(result, [](const AccessibleNode& node) { return BstrFromUtf8(ShownValue(node)); });
}

HRESULT UiaElement::get_Value(double* result) {
  return Read(result, [](const AccessibleNode& node) -> double { return double(node.value); });
}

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

HRESULT UiaElement::get_RowSpan(int* result) {
  return Read(result, [](const AccessibleNode&) -> int { return 1; });
}

HRESULT UiaElement::get_ColumnSpan(int* result) {
  return Read(result, [](const AccessibleNode&) -> int { return 1; });
}

HRESULT UiaElement::GetItem(int row, int column, IRawElementProviderSimple** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  const int cell = CellAt(*tree, node_, row, column);
  if (cell < 0) return E_INVALIDARG;
  *result = Element<IRawElementProviderSimple>(cell);
  return S_OK;
}

HRESULT UiaElement::get_ContainingGrid(IRawElementProviderSimple** result) {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  std::shared_ptr<const AccessibleTree> tree;
  const AccessibleNode* node = Node(tree);
  if (node == nullptr) return E_ElementNotAvailable;
  *result = Element<IRawElementProviderSimple>(node->parent);
  return S_OK;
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

void RaiseAutomationEvents(const std::shared_ptr<AccessibleBridge>& bridge,
                           const AccessibleUpdate& update) {
  const AccessibleTree& tree = *update.tree;
  const AccessibleTree& before = *update.previous;
  for (const AccessibleChange& change : update.changes) {
    const AccessibleNode* node = NodeOf(tree, change.node);
    if (node == nullptr) continue;
    const AccessibleNode* old = NodeOf(before, change.node);
    UiaElement* element = UiaElement::Create(bridge, change.node);
    auto raiseProperty = [&](PROPERTYID property, VARIANT oldValue, VARIANT newValue) {
      UiaRaiseAutomationPropertyChangedEvent(element, property, oldValue, newValue);
      VariantClear(&oldValue);
      VariantClear(&newValue);
    };
    switch (change.kind) {
      case AccessibleChange::Kind::Name:
        raiseProperty(property::Name, VariantOfText(old ? old->name : ""),
                      VariantOfText(node->name));
        break;
      case AccessibleChange::Kind::Text:
        if (node->live == AccessibleLive::Polite)
          UiaRaiseAutomationEvent(element, event::LiveRegionChanged);
        break;
      case AccessibleChange::Kind::States:
        if (change.changedStates & states::Enabled) {
          const bool enabled = node->states & states::Enabled;
          raiseProperty(property::IsEnabled, VariantOfBool(!enabled), VariantOfBool(enabled));
        }
        if (change.changedStates & states::Showing) {
          const bool offscreen = !(node->states & states::Showing);
          raiseProperty(property::IsOffscreen, VariantOfBool(!offscreen), VariantOfBool(offscreen));
        }
        break;
      case AccessibleChange::Kind::Value:
        raiseProperty(property::RangeValueValue, VariantOfDouble(old ? old->value : 0),
                      VariantOfDouble(node->value));
        raiseProperty(property::ValueValue, VariantOfText(old ? ShownValue(*old) : ""),
                      VariantOfText(ShownValue(*node)));
        break;
      case AccessibleChange::Kind::Focus:
        UiaRaiseAutomationEvent(element, event::AutomationFocusChanged);
        break;
      case AccessibleChange::Kind::Structure:
      case AccessibleChange::Kind::Bounds:
      case AccessibleChange::Kind::CurrentCell:
        break;
    }
    element->Release();
  }
  if (!update.announcements.empty()) RaiseNotifications(bridge, update.announcements);
}

RaiseNotificationEvent& NotificationRaiser() {
  static auto raise = reinterpret_cast<RaiseNotificationEvent>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"uiautomationcore.dll"), "UiaRaiseNotificationEvent")));
  return raise;
}

void RaiseNotifications(const std::shared_ptr<AccessibleBridge>& bridge,
                        const std::vector<std::string>& texts) {
  // Windows before 10 (1709) lacks the function: there the live regions' change is all.
  const RaiseNotificationEvent raise = NotificationRaiser();
  if (raise == nullptr) return;
  UiaElement* window = UiaElement::Create(bridge, 0);
  BSTR activity = SysAllocString(L"Veltrum.Announcement");
  for (const std::string& text : texts) {
    BSTR spoken = SysAllocString(WideFromUtf8(text).c_str());
    raise(window, NotificationKind_ActionCompleted, NotificationProcessing_ImportantAll, spoken,
          activity);
    SysFreeString(spoken);
  }
  SysFreeString(activity);
  window->Release();
}

}  // namespace ui::win32
