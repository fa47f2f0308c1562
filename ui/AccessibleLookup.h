// Lookups in an accessible tree that the UI Automation and Active Accessibility objects share.
#pragma once

#include <string>

#include "ui/Accessible.h"

namespace ui::win32 {

// The node with the id, or nullptr when the tree has none.
const AccessibleNode* NodeOf(const AccessibleTree& tree, int id);
bool Offers(const AccessibleNode& node, AccessibleAction action);
// The smallest visible node under point (client coordinates) among id and its descendants: where
// controls overlap, as the grid lies on the panel, the smaller one is on top.
int DeepestAt(const AccessibleTree& tree, int id, Point point);
// Whether node lies below ancestor.
bool Descends(const AccessibleTree& tree, int node, int ancestor);
// Whether the node can take the keyboard focus: itself, or as a cell through its grid.
bool TakesFocus(const AccessibleTree& tree, const AccessibleNode& node);

// The value as the window shows it and screen readers speak it (880 for 879).
std::string ShownValue(const AccessibleNode& node);
// The value that text asks for in the terms ShownValue gives it in ("880" for 879): false when
// the text is no whole number or the value lies outside the node's range.
bool ValueOfShownText(const AccessibleNode& node, const std::string& text, int& value);

}  // namespace ui::win32
