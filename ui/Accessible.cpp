/*
 * Builds accessible trees, looks up action keys and works out what changed between two snapshots.
 * Nodes refer to each other by index, so the diff first checks that both trees have the same
 * shape. Only then does it compare node by node, pairing equal indices.
 */
#include "ui/Accessible.h"

namespace ui {

// The parent must already be in the tree, and its reference is taken after push_back, which may
// move the nodes. Children keep the order of the calls.
int AccessibleTree::Add(int parent, AccessibleNode node) {
  const int id = static_cast<int>(nodes.size());
  node.parent = parent;
  nodes.push_back(std::move(node));
  if (parent >= 0) Node(parent).children.push_back(id);
  return id;
}

std::string ActionKey(const AccessibleNode& node, AccessibleAction action) {
  for (std::size_t i = 0; i < node.actions.size() && i < node.actionKeys.size(); ++i)
    if (node.actions[i] == action) return node.actionKeys[i];
  return {};
}

std::string ActionKeys(const AccessibleNode& node) {
  std::string keys;
  for (const std::string& key : node.actionKeys) {
    // Skipped before the separator is added, so an empty key leaves no stray comma.
    if (key.empty()) continue;
    if (!keys.empty()) keys += ", ";
    keys += key;
  }
  return keys;
}

namespace {

// Child order and paint order count too, so reordering siblings gives a Structure change even when
// number, roles and parents agree.
bool SameShape(const AccessibleTree& before, const AccessibleTree& after) {
  if (before.nodes.size() != after.nodes.size()) return false;
  for (std::size_t i = 0; i < before.nodes.size(); ++i) {
    const AccessibleNode& a = before.nodes[i];
    const AccessibleNode& b = after.nodes[i];
    if (a.role != b.role || a.parent != b.parent || a.children != b.children ||
        a.paintOrder != b.paintOrder)
      return false;
  }
  return true;
}

}  // namespace

std::vector<AccessibleChange> DiffAccessible(const AccessibleTree& before,
                                             const AccessibleTree& after) {
  using Kind = AccessibleChange::Kind;
  if (!SameShape(before, after)) return {{Kind::Structure, 0, 0}};
  std::vector<AccessibleChange> changes;
  for (std::size_t i = 0; i < after.nodes.size(); ++i) {
    const AccessibleNode& a = before.nodes[i];
    const AccessibleNode& b = after.nodes[i];
    const int id = static_cast<int>(i);
    if (a.name != b.name) changes.push_back({Kind::Name, id, 0});
    if (a.text != b.text) changes.push_back({Kind::Text, id, 0});
    // XOR leaves the flags that flipped: Enabled | Visible (12) against Enabled (4) gives 8,
    // Visible.
    if (a.states != b.states) changes.push_back({Kind::States, id, a.states ^ b.states});
    if (a.bounds != b.bounds) changes.push_back({Kind::Bounds, id, 0});
    if (a.value != b.value || a.minimum != b.minimum || a.maximum != b.maximum ||
        a.valueText != b.valueText)
      changes.push_back({Kind::Value, id, 0});
    if (a.row != b.row || a.column != b.column) changes.push_back({Kind::CurrentCell, id, 0});
  }
  if (before.focus != after.focus) changes.push_back({Kind::Focus, after.focus, 0});
  return changes;
}

}  // namespace ui
