// The questions every bridge asks of an accessible snapshot (ui/AccessibleLookup.h).
#include "ui/AccessibleLookup.h"

#include <algorithm>
#include <cstdlib>

#include "ui/ClientNumbers.h"

namespace ui {
namespace {

// The decimal integer that the whole text spells, if it does.
bool ParseInteger(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return *end == '\0';
}

}  // namespace

const AccessibleNode* NodeOf(const AccessibleTree& tree, int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= tree.nodes.size()) return nullptr;
  return &tree.nodes[static_cast<std::size_t>(id)];
}

bool Offers(const AccessibleNode& node, AccessibleAction action) {
  return std::find(node.actions.begin(), node.actions.end(), action) != node.actions.end();
}

int CellAt(const AccessibleTree& tree, int table, int row, int column) {
  const AccessibleNode* node = NodeOf(tree, table);
  if (node == nullptr) return -1;
  const int index = CellIndex(row, column, node->rows, node->columns);
  if (index < 0 || static_cast<std::size_t>(index) >= node->children.size()) return -1;
  return node->children[static_cast<std::size_t>(index)];
}

int IndexInParent(const AccessibleTree& tree, int id) {
  const AccessibleNode* node = NodeOf(tree, id);
  const AccessibleNode* parent = node ? NodeOf(tree, node->parent) : nullptr;
  if (parent == nullptr) return -1;
  const auto at = std::find(parent->children.begin(), parent->children.end(), id);
  return at == parent->children.end() ? -1 : static_cast<int>(at - parent->children.begin());
}

int SiblingOf(const AccessibleTree& tree, int id, int step) {
  const int index = IndexInParent(tree, id);
  if (index < 0) return -1;
  const auto& siblings = NodeOf(tree, NodeOf(tree, id)->parent)->children;
  const std::int64_t at = std::int64_t{index} + step;
  if (at < 0 || at >= static_cast<std::int64_t>(siblings.size())) return -1;
  return siblings[static_cast<std::size_t>(at)];
}

bool Descends(const AccessibleTree& tree, int node, int ancestor) {
  // The depth bound guards against a malformed tree whose parents form a loop.
  for (std::size_t depth = 0; depth <= tree.nodes.size(); ++depth) {
    const AccessibleNode* current = NodeOf(tree, node);
    if (current == nullptr) return false;
    node = current->parent;
    if (node == ancestor) return true;
  }
  return false;
}

bool TakesFocus(const AccessibleTree& tree, const AccessibleNode& node) {
  if (node.states & states::Focusable) return true;
  const AccessibleNode* parent = NodeOf(tree, node.parent);
  return node.role == AccessibleRole::TableCell && parent != nullptr &&
         (parent->states & states::Focusable);
}

int NodeAt(const AccessibleTree& tree, int id, Point point) {
  if (NodeOf(tree, id) == nullptr) return -1;
  // The depth bound guards against a malformed tree whose children form a loop.
  for (std::size_t depth = 0; depth < tree.nodes.size(); ++depth) {
    int topmost = -1;
    for (int child : tree.Node(id).children) {
      const AccessibleNode* candidate = NodeOf(tree, child);
      if (candidate == nullptr || !(candidate->states & states::Visible) ||
          !candidate->bounds.Contains(point))
        continue;
      // Of siblings painted at the same place in the order, the later one in reading order wins.
      if (topmost < 0 || candidate->paintOrder >= NodeOf(tree, topmost)->paintOrder)
        topmost = child;
    }
    if (topmost < 0) return id;
    id = topmost;
  }
  return id;
}

std::string ShownValue(const AccessibleNode& node) {
  return node.valueText.empty() ? std::to_string(node.value) : node.valueText;
}

bool ValueOfShownText(const AccessibleNode& node, const std::string& text, int& value) {
  long asked = 0;
  if (!ParseInteger(text, asked)) return false;
  // The shown number is the value moved by a fixed amount: the same for every value.
  long shown = 0;
  const long long offset = ParseInteger(node.valueText, shown) ? shown - node.value : 0;
  const long long target = asked - offset;
  if (target < node.minimum || target > node.maximum) return false;
  value = static_cast<int>(target);
  return true;
}

}  // namespace ui
