/*
 * Answers property reads and works out property change events from one constant table, whose rows
 * pair a property id with a reader function. A read finds the row by its id and runs its reader on
 * a node. For an update, every change is matched against every row, and a matching row's reader
 * runs on the node as it was in the previous tree and as it is in the current one. The readers
 * keep no state and see only their arguments, so the two results can be compared.
 */
#include "ui/win32/uia/UiaProperties.h"

#include <string>

#include "ui/AccessibleLookup.h"
#include "ui/win32/uia/ComSupport.h"

namespace ui::win32 {
namespace {

using namespace uia;
using Kind = AccessibleChange::Kind;

// Panel, Unknown and a value outside the enumeration fall through to Pane. The switch has no
// default label, so a compiler can warn when a new role lacks a case.
CONTROLTYPEID ControlTypeOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Frame:
      return control::Window;
    case AccessibleRole::PushButton:
      return control::Button;
    case AccessibleRole::Label:
    case AccessibleRole::Notification:  // UI Automation has notifications of its own instead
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

// VariantInit sets the type to VT_EMPTY; without it the local would hold garbage, and a later
// VariantClear could free a stray pointer.
VARIANT Empty() {
  VARIANT variant;
  VariantInit(&variant);
  return variant;
}

// A text, or nothing where it is empty.
VARIANT TextOrEmpty(const std::string& text) {
  return text.empty() ? Empty() : VariantOfText(text);
}

VARIANT ControlType(const AccessibleTree&, int, const AccessibleNode& node) {
  return VariantOfInt(ControlTypeOf(node.role));
}

VARIANT Name(const AccessibleTree&, int, const AccessibleNode& node) {
  return TextOrEmpty(node.name);
}

VARIANT AcceleratorKey(const AccessibleTree&, int, const AccessibleNode& node) {
  return TextOrEmpty(ActionKeys(node));
}

// The focus is kept by the tree, not the node, so this reader needs the tree and the id that the
// others ignore.
VARIANT HasKeyboardFocus(const AccessibleTree& tree, int id, const AccessibleNode&) {
  return VariantOfBool(tree.focus == id);
}

VARIANT IsKeyboardFocusable(const AccessibleTree&, int, const AccessibleNode& node) {
  return VariantOfBool(node.states & states::Focusable);
}

VARIANT IsEnabled(const AccessibleTree&, int, const AccessibleNode& node) {
  return VariantOfBool(node.states & states::Enabled);
}

// The property is the inverse of the state: when Showing is cleared, the event goes from false to
// true.
VARIANT IsOffscreen(const AccessibleTree&, int, const AccessibleNode& node) {
  return VariantOfBool(!(node.states & states::Showing));
}

VARIANT LiveSettingOf(const AccessibleTree&, int, const AccessibleNode& node) {
  return node.live == AccessibleLive::Polite ? VariantOfInt(LiveSetting_Polite) : Empty();
}

VARIANT Orientation(const AccessibleTree&, int, const AccessibleNode& node) {
  return node.role == AccessibleRole::SpinButton ? VariantOfInt(OrientationType_Horizontal)
                                                 : Empty();
}

// The value as a number (0..879 for the arrows).
VARIANT RangeValue(const AccessibleTree&, int, const AccessibleNode& node) {
  return node.hasValue ? VariantOfDouble(node.value) : Empty();
}

// The value as the window shows it ("880" for 879), which screen readers speak.
VARIANT ShownValueOf(const AccessibleTree&, int, const AccessibleNode& node) {
  return node.hasValue ? VariantOfText(ShownValue(node)) : Empty();
}

constexpr std::nullopt_t Never = std::nullopt;

// A row raised by Kind::States must list here the same states its reader tests, because Raises
// looks only at this mask.
const UiaProperty kProperties[] = {
    // The property, what it reads, the change after which its event is raised, the states read.
    {property::ControlType, ControlType, Never, 0},
    {property::Name, Name, Kind::Name, 0},
    {property::AcceleratorKey, AcceleratorKey, Never, 0},
    {property::HasKeyboardFocus, HasKeyboardFocus, Never, 0},  // the focus has its event
    {property::IsKeyboardFocusable, IsKeyboardFocusable, Kind::States, states::Focusable},
    {property::IsEnabled, IsEnabled, Kind::States, states::Enabled},
    {property::IsOffscreen, IsOffscreen, Kind::States, states::Showing},
    {property::LiveSetting, LiveSettingOf, Never, 0},
    {property::Orientation, Orientation, Never, 0},
    {property::RangeValueValue, RangeValue, Kind::Value, 0},
    {property::ValueValue, ShownValueOf, Kind::Value, 0},
};

// An empty raisedBy equals no kind, so a Never row is not raised. If changedStates holds Enabled
// and Showing, the IsEnabled and IsOffscreen rows match and IsKeyboardFocusable does not.
bool Raises(const UiaProperty& property, const AccessibleChange& change) {
  return property.raisedBy == change.kind &&
         (change.kind != Kind::States || (property.states & change.changedStates) != 0);
}

}  // namespace

const UiaProperty* FindUiaProperty(PROPERTYID id) {
  for (const UiaProperty& property : kProperties)
    if (property.id == id) return &property;
  return nullptr;
}

// A value changing to 879 gives two events for its node: RangeValueValue with the number 879, then
// ValueValue with the text "880". The update's tree must not be null, while previous may be.
std::vector<UiaPropertyChange> PropertyChangesOf(const AccessibleUpdate& update) {
  std::vector<UiaPropertyChange> events;
  for (const AccessibleChange& change : update.changes) {
    const AccessibleNode* node = NodeOf(*update.tree, change.node);
    // A node that the current tree no longer has gets no events.
    if (node == nullptr) continue;
    const AccessibleNode* old =
        update.previous != nullptr ? NodeOf(*update.previous, change.node) : nullptr;
    for (const UiaProperty& property : kProperties) {
      if (!Raises(property, change)) continue;
      // A VARIANT has no destructor, so dropping the vector would leak the texts inside.
      events.push_back(
          {change.node, property.id,
           old != nullptr ? property.read(*update.previous, change.node, *old) : Empty(),
           property.read(*update.tree, change.node, *node)});
    }
  }
  return events;
}

}  // namespace ui::win32
