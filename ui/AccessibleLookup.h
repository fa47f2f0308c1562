// The questions every bridge asks of an accessible snapshot, answered once for all platforms so
// that screen readers hear the same tree on each. Ids come from clients: an unknown one is an
// answer (nullptr or -1), never an out-of-range access.
#pragma once

#include <string>

#include "ui/Accessible.h"

namespace ui {

// The node with the id, or nullptr when the tree has none.
const AccessibleNode* NodeOf(const AccessibleTree& tree, int id);
bool Offers(const AccessibleNode& node, AccessibleAction action);
// The id of the cell at row and column of the table node, or -1 when it has none there.
int CellAt(const AccessibleTree& tree, int table, int row, int column);
// The node's index among its parent's children; -1 for the frame and for an unknown id.
int IndexInParent(const AccessibleTree& tree, int id);
// The sibling step places after (step > 0) or before (step < 0) the node in reading order, or -1.
int SiblingOf(const AccessibleTree& tree, int id, int step);
// Whether node lies below ancestor.
bool Descends(const AccessibleTree& tree, int node, int ancestor);
// Whether the node can take the keyboard focus: itself, or as a cell through its focusable table.
bool TakesFocus(const AccessibleTree& tree, const AccessibleNode& node);
// Hit testing, with the rule the mouse follows: the node the user sees at point (form
// coordinates) among id's descendants. At each level the visible child that contains point and
// is topmost in painting order is taken and its children searched in turn; id itself when none of
// its children is there (its own bounds are the caller's to check); -1 for an unknown id.
int NodeAt(const AccessibleTree& tree, int id, Point point);

// The value as the window shows it and screen readers speak it (880 for 879).
std::string ShownValue(const AccessibleNode& node);
// The value that text asks for in the terms ShownValue gives it in ("880" for 879): false when
// the text is no whole number or the value lies outside the node's range.
bool ValueOfShownText(const AccessibleNode& node, const std::string& text, int& value);

}  // namespace ui
