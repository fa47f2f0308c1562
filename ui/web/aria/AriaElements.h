// What the screen-reader mirror puts in the page for one accessible snapshot: an element per node
// (and per row of a table, which the model does not have), in reading order, each with its ARIA
// attributes, its text and its place. Plain C++: the mirror compares two of these lists and
// changes only what differs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/Accessible.h"

namespace ui::web {

struct AriaElement {
  std::string key;        // unique in the list, the same for the same node in the next one
  std::string parentKey;  // "" for the frame's element, which the page's container holds
  int node = -1;          // the node it stands for; -1 for a table's row
  // Sorted by name; an attribute not listed is absent.
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // only for elements without children
  Rect bounds;       // in the form's coordinates, in device pixels
};

// The key of node's element.
std::string AriaKeyOf(int node);

// The node whose element takes the keyboard focus for node: a table's current cell for the
// table, else node itself.
int FocusTargetOf(const AccessibleTree& tree, int node);

// The elements of tree, parents before their children. The element of node tabStop is the one
// that Tab from the page reaches (tabindex 0); the others that can take the focus have -1.
std::vector<AriaElement> AriaElementsOf(const AccessibleTree& tree, int tabStop);

}  // namespace ui::web
