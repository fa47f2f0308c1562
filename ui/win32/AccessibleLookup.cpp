/*
 * Answers questions about a tree whose nodes name their parent and children by index into one
 * array. Each index is looked up through NodeOf, so one outside the array reads as no node.
 */
#include "ui/win32/AccessibleLookup.h"

namespace ui::win32 {

const AccessibleNode* NodeOf(const AccessibleTree& tree, int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= tree.nodes.size()) return nullptr;
  return &tree.nodes[static_cast<std::size_t>(id)];
}

bool Offers(const AccessibleNode& node, AccessibleAction action) {
  for (AccessibleAction offered : node.actions)
    if (offered == action) return true;
  return false;
}

// The starting node is not tested against point: with no visible child there, id itself is the
// answer.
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
    // Among overlapping children the smallest wins, the earlier on a tie; 1LL widens the product
    // beyond int.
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
    // Stepping up before comparing keeps a node from counting as its own descendant.
    node = current->parent;
    if (node == ancestor) return true;
  }
  return false;
}

bool TakesFocus(const AccessibleTree& tree, const AccessibleNode& node) {
  if (node.states & states::Focusable) return true;
  const AccessibleNode* parent = NodeOf(tree, node.parent);
  // A cell without the state itself still qualifies when its direct parent is focusable.
  return node.role == AccessibleRole::TableCell && parent != nullptr &&
         (parent->states & states::Focusable);
}

}  // namespace ui::win32
