// The questions the bridges ask of a snapshot, on one hand-made tree: hit testing (the topmost
// child in painting order, at every level), who takes the focus, cells by row and column, and
// siblings, each with the ids and numbers a careless or hostile client may send.
#include <gtest/gtest.h>

#include <climits>

#include "ui/AccessibleLookup.h"

namespace ui {
namespace {

// Ids of the tree below.
enum : int {
  kFrame,
  kPanel,   // painted first
  kLabel,   // on the panel
  kGrid,    // painted over the panel, which it overlaps; focusable
  kCell00,  // the grid's 2 by 2 cells
  kCell01,
  kCell10,
  kCell11,
  kSmall,       // a small control ...
  kCover,       // ... under a larger one painted over it, which comes first in reading order
  kHidden,      // not visible
  kPlainTable,  // a table that cannot take the focus, with one cell of its 2 by 2
  kPlainCell,
};

AccessibleNode Node(AccessibleRole role, Rect bounds, int paintOrder, std::uint32_t extra = 0) {
  AccessibleNode node;
  node.role = role;
  node.bounds = bounds;
  node.paintOrder = paintOrder;
  node.states = states::Enabled | states::Visible | extra;
  return node;
}

AccessibleTree MakeTree() {
  AccessibleTree tree;
  tree.Add(-1, Node(AccessibleRole::Frame, {0, 0, 200, 200}, 0));
  tree.Add(kFrame, Node(AccessibleRole::Panel, {10, 10, 100, 100}, 0));
  tree.Add(kPanel, Node(AccessibleRole::Label, {20, 20, 30, 10}, 0));
  AccessibleNode grid = Node(AccessibleRole::Table, {40, 40, 80, 80}, 1, states::Focusable);
  grid.rows = grid.columns = 2;
  tree.Add(kFrame, grid);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      AccessibleNode cell =
          Node(AccessibleRole::TableCell, {40 + 40 * column, 40 + 40 * row, 40, 40}, 0);
      cell.row = row;
      cell.column = column;
      tree.Add(kGrid, cell);
    }
  }
  tree.Add(kFrame, Node(AccessibleRole::PushButton, {150, 100, 20, 20}, 2, states::Focusable));
  tree.Add(kFrame, Node(AccessibleRole::Panel, {140, 90, 50, 50}, 3));
  AccessibleNode hidden = Node(AccessibleRole::PushButton, {0, 150, 50, 20}, 4);
  hidden.states &= ~states::Visible;
  tree.Add(kFrame, hidden);
  AccessibleNode plain = Node(AccessibleRole::Table, {0, 180, 20, 20}, 5);
  plain.rows = plain.columns = 2;
  tree.Add(kFrame, plain);
  tree.Add(kPlainTable, Node(AccessibleRole::TableCell, {0, 180, 10, 10}, 0));
  return tree;
}

TEST(AccessibleLookup, HitTestingTakesTheTopmostChildInPaintingOrder) {
  const AccessibleTree tree = MakeTree();
  const struct {
    int from;
    Point at;
    int expected;
    const char* why;
  } cases[] = {
      {kFrame, {45, 45}, kCell00, "the grid is painted over the panel: its cell, not the panel"},
      {kFrame, {40, 40}, kCell00, "left and top edges belong to the node"},
      {kFrame, {119, 119}, kCell11, "the last pixel of the grid"},
      {kFrame, {120, 120}, kFrame, "right and bottom edges do not"},
      {kFrame, {25, 25}, kLabel, "the search goes on into the panel's children"},
      {kFrame, {15, 15}, kPanel, "the panel where none of its children is"},
      {kFrame,
       {155, 105},
       kCover,
       "painted over the small control, though larger and before it "
       "in reading order"},
      {kFrame, {5, 155}, kFrame, "an invisible node is never hit"},
      {kFrame, {195, 5}, kFrame, "nothing there but the frame"},
      {kFrame, {-5, -5}, kFrame, "outside the frame: its own bounds are the caller's to check"},
      {kFrame, {INT_MIN, INT_MAX}, kFrame, "extreme coordinates"},
      {kPanel, {45, 45}, kPanel, "only the start's descendants are searched"},
      {kGrid, {85, 45}, kCell01, "starting at the grid"},
      {kCell00, {45, 45}, kCell00, "a leaf answers itself"},
      {-1, {45, 45}, -1, "no node -1"},
      {kPlainCell + 1, {45, 45}, -1, "no node past the last"},
      {INT_MAX, {45, 45}, -1, "no node INT_MAX"},
  };
  for (const auto& c : cases) EXPECT_EQ(NodeAt(tree, c.from, c.at), c.expected) << c.why;
}

TEST(AccessibleLookup, TheFocusGoesToFocusableNodesAndCellsOfFocusableTables) {
  const AccessibleTree tree = MakeTree();
  const struct {
    int node;
    bool takes;
  } cases[] = {
      {kFrame, false}, {kPanel, false}, {kLabel, false}, {kGrid, true},        {kCell00, true},
      {kCell11, true}, {kSmall, true},  {kCover, false}, {kPlainTable, false}, {kPlainCell, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TakesFocus(tree, *NodeOf(tree, c.node)), c.takes) << "node " << c.node;
}

TEST(AccessibleLookup, CellsByRowAndColumnWithinTheTableAndItsChildren) {
  const AccessibleTree tree = MakeTree();
  const struct {
    int table, row, column, expected;
  } cases[] = {
      {kGrid, 0, 0, kCell00},
      {kGrid, 0, 1, kCell01},
      {kGrid, 1, 0, kCell10},
      {kGrid, 1, 1, kCell11},
      {kGrid, 2, 0, -1},
      {kGrid, 0, 2, -1},
      {kGrid, -1, 0, -1},
      {kGrid, 0, -1, -1},
      {kGrid, INT_MAX, INT_MAX, -1},
      {kGrid, INT_MIN, 0, -1},
      {kPlainTable, 0, 0, kPlainCell},
      {kPlainTable, 1, 1, -1},  // within its size, but the table has fewer cells
      {kLabel, 0, 0, -1},       // not a table
      {-1, 0, 0, -1},
      {INT_MAX, 0, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CellAt(tree, c.table, c.row, c.column), c.expected)
        << "table " << c.table << " at " << c.row << ", " << c.column;
}

TEST(AccessibleLookup, IndexInParentAndSiblingsInReadingOrder) {
  const AccessibleTree tree = MakeTree();
  const struct {
    int node, index, next, previous;
  } cases[] = {
      {kFrame, -1, -1, -1},
      {kPanel, 0, kGrid, -1},
      {kLabel, 0, -1, -1},
      {kCell00, 0, kCell01, -1},
      {kCell01, 1, kCell10, kCell00},
      {kCell11, 3, -1, kCell10},
      {kPlainTable, 5, -1, kHidden},
      {-1, -1, -1, -1},
      {INT_MAX, -1, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IndexInParent(tree, c.node), c.index) << "node " << c.node;
    EXPECT_EQ(SiblingOf(tree, c.node, 1), c.next) << "node " << c.node;
    EXPECT_EQ(SiblingOf(tree, c.node, -1), c.previous) << "node " << c.node;
  }
  EXPECT_EQ(SiblingOf(tree, kCell00, 3), kCell11);
  EXPECT_EQ(SiblingOf(tree, kCell11, INT_MIN), -1);
  EXPECT_EQ(SiblingOf(tree, kCell00, INT_MAX), -1);
}

TEST(AccessibleLookup, DescendsFollowsParentsAndSurvivesALoop) {
  AccessibleTree tree = MakeTree();
  EXPECT_TRUE(Descends(tree, kCell10, kGrid));
  EXPECT_TRUE(Descends(tree, kCell10, kFrame));
  EXPECT_FALSE(Descends(tree, kCell10, kPanel));
  EXPECT_FALSE(Descends(tree, kGrid, kGrid));
  EXPECT_FALSE(Descends(tree, -1, kFrame));
  tree.nodes[kPanel].parent = kLabel;  // a malformed tree: panel and label each other's parent
  EXPECT_FALSE(Descends(tree, kLabel, kFrame));
}

}  // namespace
}  // namespace ui
