#include "ui/win32/AccessibleLookup.h"

#include <cstdlib>

namespace ui::win32 {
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
  for (AccessibleAction offered : node.actions)
    if (offered == action) return true;
  return false;
}

int DeepestAt(const AccessibleTree& tree, int id, Point point) {
  const AccessibleNode* node = NodeOf(tree, id);
  if (node == nullptr) return -1;
  int found = -1;
  long long foundArea = 0;
  for (int child : node->children) {
    const AccessibleNode* candidate = NodeOf(tree, child);
    if (candidate == nullptr || !(candidate->states & states::Visible) ||
        !candidate->bounds.Contains(point))
      continue;
    const long long area = 1LL * candidate->bounds.width * candidate->bounds.height;
    if (found < 0 || area < foundArea) {
      found = child;
      foundArea = area;
    }
  }
  return found < 0 ? id : DeepestAt(tree, found, point);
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

}  // namespace ui::win32
