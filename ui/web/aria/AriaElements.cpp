// The ARIA form of each role: the frame a named region (a landmark that screen readers list,
// whose content stays readable in their browse mode, which role application would switch off),
// the grid with rows of gridcells, the spin button with its range and spoken value, the status
// bar a status that is not live (the live region says what is said unasked, once; the status
// bar's own changes during a run would be a stream of them).
#include "ui/web/aria/AriaElements.h"

#include <algorithm>

#include "ui/AccessibleLookup.h"

namespace ui::web {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

const char* RoleOf(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::Frame:
      return "region";
    case AccessibleRole::PushButton:
      return "button";
    case AccessibleRole::Panel:
      return "group";
    case AccessibleRole::Table:
      return "grid";
    case AccessibleRole::TableCell:
      return "gridcell";
    case AccessibleRole::SpinButton:
      return "spinbutton";
    case AccessibleRole::StatusBar:
      return "status";
    case AccessibleRole::Label:
    case AccessibleRole::Notification:
    case AccessibleRole::Unknown:
      break;
  }
  return "";
}

// Roles whose name comes from their text rather than from aria-label.
bool NamedByText(AccessibleRole role) {
  return role == AccessibleRole::PushButton || role == AccessibleRole::TableCell;
}

Attributes AttributesOf(const AccessibleTree& tree, int id, int tabStop) {
  const AccessibleNode& node = tree.Node(id);
  Attributes attributes;
  const auto add = [&](std::string name, std::string value) {
    attributes.emplace_back(std::move(name), std::move(value));
  };
  if (*RoleOf(node.role) != '\0') add("role", RoleOf(node.role));
  if (!node.name.empty() && !NamedByText(node.role)) add("aria-label", node.name);
  if (!(node.states & states::Visible)) add("hidden", "");
  const bool control = !node.actions.empty() || (node.states & states::Focusable);
  if (control && !(node.states & states::Enabled)) add("aria-disabled", "true");
  if (node.states & states::Selectable)
    add("aria-selected", node.states & states::Selected ? "true" : "false");
  if (TakesFocus(tree, node) && FocusTargetOf(tree, id) == id)
    add("tabindex", id == tabStop ? "0" : "-1");
  switch (node.role) {
    case AccessibleRole::Table:
      add("aria-multiselectable", "true");
      add("aria-readonly", "true");
      break;
    case AccessibleRole::SpinButton:
      add("aria-valuemin", std::to_string(node.minimum));
      add("aria-valuemax", std::to_string(node.maximum));
      add("aria-valuenow", std::to_string(node.value));
      add("aria-valuetext", ShownValue(node));
      break;
    case AccessibleRole::StatusBar:
      add("aria-live", "off");
      break;
    default:
      break;
  }
  std::sort(attributes.begin(), attributes.end());
  return attributes;
}

void AddElement(const AccessibleTree& tree, int id, const std::string& parentKey, int tabStop,
                std::vector<AriaElement>& elements) {
  const AccessibleNode& node = tree.Node(id);
  AriaElement element;
  element.key = AriaKeyOf(id);
  element.parentKey = parentKey;
  element.node = id;
  element.attributes = AttributesOf(tree, id, tabStop);
  if (node.children.empty())
    element.text = NamedByText(node.role) && node.text.empty() ? node.name : node.text;
  element.bounds = node.bounds;
  elements.push_back(std::move(element));
  if (node.role != AccessibleRole::Table) {
    for (int child : node.children) AddElement(tree, child, AriaKeyOf(id), tabStop, elements);
    return;
  }
  // A grid's cells stand in rows, each row as wide as its cells.
  for (int row = 0; row < node.rows; ++row) {
    AriaElement rowElement;
    rowElement.key = AriaKeyOf(id) + "r" + std::to_string(row);
    rowElement.parentKey = AriaKeyOf(id);
    rowElement.attributes = {{"role", "row"}};
    const std::size_t rowAt = elements.size();
    elements.push_back(std::move(rowElement));
    for (int column = 0; column < node.columns; ++column) {
      const int cell = CellAt(tree, id, row, column);
      if (cell < 0) continue;
      elements[rowAt].bounds = elements[rowAt].bounds.Union(tree.Node(cell).bounds);
      AddElement(tree, cell, elements[rowAt].key, tabStop, elements);
    }
  }
}

}  // namespace

std::string AriaKeyOf(int node) {
  return "n" + std::to_string(node);
}

int FocusTargetOf(const AccessibleTree& tree, int node) {
  const AccessibleNode* table = NodeOf(tree, node);
  if (table == nullptr || table->role != AccessibleRole::Table) return node;
  const int cell = CellAt(tree, node, table->row, table->column);
  return cell >= 0 ? cell : node;
}

std::vector<AriaElement> AriaElementsOf(const AccessibleTree& tree, int tabStop) {
  std::vector<AriaElement> elements;
  if (!tree.nodes.empty()) AddElement(tree, 0, "", tabStop, elements);
  return elements;
}

}  // namespace ui::web
