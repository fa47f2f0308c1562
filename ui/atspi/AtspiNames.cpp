#include "ui/atspi/AtspiNames.h"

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

void Set(std::vector<std::uint32_t>& words, std::uint32_t state) {
  words[state / 32] |= 1u << (state % 32);
}

}  // namespace

std::uint32_t RoleNumber(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Frame:
      return 23;
    case AccessibleRole::PushButton:
      return 43;
    case AccessibleRole::Label:
      return 29;
    case AccessibleRole::Panel:
      return 39;
    case AccessibleRole::Table:
      return 55;
    case AccessibleRole::TableCell:
      return 56;
    case AccessibleRole::SpinButton:
      return 52;
    case AccessibleRole::StatusBar:
      return 54;
    case AccessibleRole::Unknown:
      break;
  }
  return 67;
}

const char* RoleName(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Frame:
      return "frame";
    case AccessibleRole::PushButton:
      return "push button";
    case AccessibleRole::Label:
      return "label";
    case AccessibleRole::Panel:
      return "panel";
    case AccessibleRole::Table:
      return "table";
    case AccessibleRole::TableCell:
      return "table cell";
    case AccessibleRole::SpinButton:
      return "spin button";
    case AccessibleRole::StatusBar:
      return "status bar";
    case AccessibleRole::Unknown:
      break;
  }
  return "unknown";
}

std::vector<std::uint32_t> StateWords(const AccessibleNode& node) {
  std::vector<std::uint32_t> words(2, 0);
  for (const StateMapping& mapping : kStates)
    if (node.states & mapping.flag) Set(words, mapping.state);
  switch (node.role) {
    case AccessibleRole::Label:
      Set(words, StateSingleLine);
      break;
    case AccessibleRole::TableCell:
      Set(words, StateReadOnly);  // cells cannot be edited
      break;
    case AccessibleRole::SpinButton:
      Set(words, StateHorizontal);
      break;
    default:
      break;
  }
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
    default:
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
    default:
      break;
  }
  return "";
}

std::string KeyBinding(const std::string& key) {
  if (key.empty()) return {};
  std::string shortcut;
  std::size_t start = 0;
  // Every part before the last is a modifier.
  for (std::size_t plus; (plus = key.find('+', start)) != std::string::npos; start = plus + 1)
    shortcut += "<" + key.substr(start, plus - start) + ">";
  return ";;" + shortcut + key.substr(start);
}

}  // namespace ui::atspi
