// The AT-SPI2 numbers and names of the model's roles, states and actions: roles and states as
// tables, so that one row carries all that a role or state means to a screen reader.
#include "ui/atspi/AtspiNames.h"

#include <cctype>
#include <iterator>

namespace ui::atspi {
namespace {

// AT-SPI2 state numbers.
enum : std::uint32_t {
  StateActive = 1,
  StateEnabled = 8,
  StateFocusable = 11,
  StateFocused = 12,
  StateHorizontal = 14,
  StateSelectable = 22,
  StateSelected = 23,
  StateSensitive = 24,
  StateShowing = 25,
  StateSingleLine = 26,
  StateVisible = 30,
  StateReadOnly = 43,
};

// Each model flag with the AT-SPI2 state it stands for.
struct StateMapping {
  std::uint32_t flag;
  std::uint32_t state;
  const char* name;
};
constexpr StateMapping kStates[] = {
    {states::Active, StateActive, "active"},
    {states::Enabled, StateEnabled, "enabled"},
    {states::Enabled, StateSensitive, "sensitive"},
    {states::Focusable, StateFocusable, "focusable"},
    {states::Focused, StateFocused, "focused"},
    {states::Selectable, StateSelectable, "selectable"},
    {states::Selected, StateSelected, "selected"},
    {states::Showing, StateShowing, "showing"},
    {states::Visible, StateVisible, "visible"},
};

// Each role with its AT-SPI2 number and name, and the state that the role itself implies (0:
// none), in the order of AccessibleRole so that a role indexes its row.
struct RoleMapping {
  AccessibleRole role;
  std::uint32_t number;
  const char* name;
  std::uint32_t impliedState;
};
constexpr RoleMapping kRoles[] = {
    {AccessibleRole::Unknown, 67, "unknown", 0},
    {AccessibleRole::Frame, 23, "frame", 0},
    {AccessibleRole::PushButton, 43, "push button", 0},
    {AccessibleRole::Label, 29, "label", StateSingleLine},
    {AccessibleRole::Panel, 39, "panel", 0},
    {AccessibleRole::Table, 55, "table", 0},
    {AccessibleRole::TableCell, 56, "table cell", StateReadOnly},  // cells cannot be edited
    {AccessibleRole::SpinButton, 52, "spin button", StateHorizontal},
    {AccessibleRole::StatusBar, 54, "status bar", 0},
    {AccessibleRole::Notification, 101, "notification", 0},
};

// A new role must get a row here: the table must cover the enum, in its order, up to its last.
constexpr bool RolesInOrder() {
  for (std::size_t i = 0; i < std::size(kRoles); ++i)
    if (static_cast<std::size_t>(kRoles[i].role) != i) return false;
  return kRoles[std::size(kRoles) - 1].role == AccessibleRole::Notification;
}
static_assert(RolesInOrder(), "kRoles lists every AccessibleRole in order");

const RoleMapping& RoleOf(AccessibleRole role) {
  const auto index = static_cast<std::size_t>(role);
  return index < std::size(kRoles) ? kRoles[index] : kRoles[0];
}

void Set(std::vector<std::uint32_t>& words, std::uint32_t state) {
  words[state / 32] |= 1u << (state % 32);
}

}  // namespace

std::uint32_t RoleNumber(AccessibleRole role) {
  return RoleOf(role).number;
}

const char* RoleName(AccessibleRole role) {
  return RoleOf(role).name;
}

std::vector<std::uint32_t> StateWords(const AccessibleNode& node) {
  std::vector<std::uint32_t> words(2, 0);
  for (const StateMapping& mapping : kStates)
    if (node.states & mapping.flag) Set(words, mapping.state);
  if (const std::uint32_t implied = RoleOf(node.role).impliedState; implied != 0)
    Set(words, implied);
  return words;
}

std::vector<std::pair<const char*, std::uint32_t>> StateNames(std::uint32_t mask) {
  std::vector<std::pair<const char*, std::uint32_t>> names;
  for (const StateMapping& mapping : kStates)
    if (mask & mapping.flag) names.emplace_back(mapping.name, mapping.flag);
  return names;
}

const char* ActionName(AccessibleAction action) {
  switch (action) {
    case AccessibleAction::Press:
      return "click";
    case AccessibleAction::Increment:
      return "increment";
    case AccessibleAction::Decrement:
      return "decrement";
    case AccessibleAction::Copy:
      return "copy";
    case AccessibleAction::First:
      return "first";
    case AccessibleAction::Last:
      return "last";
    // Focus and SetValue are asked for through Component and Value, not listed as actions.
    case AccessibleAction::Focus:
    case AccessibleAction::SetValue:
      break;
  }
  return "";
}

const char* ActionDescription(AccessibleAction action) {
  switch (action) {
    case AccessibleAction::Press:
      return "Clicks the button";
    case AccessibleAction::Increment:
      return "Steps to the next value";
    case AccessibleAction::Decrement:
      return "Steps to the previous value";
    case AccessibleAction::Copy:
      return "Copies the selected cells";
    case AccessibleAction::First:
      return "Moves to the first value";
    case AccessibleAction::Last:
      return "Moves to the last value";
    case AccessibleAction::Focus:
    case AccessibleAction::SetValue:
      break;
  }
  return "";
}

std::string KeyBinding(const std::string& key) {
  if (key.empty()) return {};
  std::string shortcut;
  std::size_t start = 0;
  // Every part before the last is a modifier, named as GTK names it.
  for (std::size_t plus; (plus = key.find('+', start)) != std::string::npos; start = plus + 1) {
    const std::string modifier = key.substr(start, plus - start);
    shortcut += "<" + (modifier == "Ctrl" ? std::string("Control") : modifier) + ">";
  }
  // A letter goes by its key's keysym, the small letter.
  std::string last = key.substr(start);
  if (last.size() == 1)
    last[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(last[0])));
  return ";;" + shortcut + last;
}

}  // namespace ui::atspi
