// The accessible model: how a form and its controls describe themselves to screen readers, as
// immutable snapshots that a backend's bridge can serve from any thread, the changes between two
// snapshots, and the actions that assistive technology asks for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

enum class AccessibleRole {
  Unknown,
  Frame,       // the form
  PushButton,  // TButton
  Label,       // TLabel
  Panel,       // TPanel
  Table,       // TStringGrid
  TableCell,   // one cell of a TStringGrid
  SpinButton,  // TUpDown
  StatusBar,   // the form's status lines, grouped (TForm::SetStatusLines)
  // A message shown to screen readers alone: how a bridge whose readers hear no announcements
  // has a message said (ui/atspi). The form's own snapshots have none.
  Notification,
};

// State flags of a node, combined in AccessibleNode::states.
namespace states {
constexpr std::uint32_t Focusable = 1u << 0;
constexpr std::uint32_t Focused = 1u << 1;  // the form's active control, while its window is active
constexpr std::uint32_t Enabled = 1u << 2;
constexpr std::uint32_t Visible = 1u << 3;  // the control and its parents are visible
constexpr std::uint32_t Showing = 1u << 4;  // visible, and the window is on the screen
constexpr std::uint32_t Selected = 1u << 5;
constexpr std::uint32_t Selectable = 1u << 6;
constexpr std::uint32_t Active = 1u << 7;  // the frame whose window has the keyboard focus
}  // namespace states

// What assistive technology can ask a node to do.
enum class AccessibleAction {
  Press,      // a button: the same click as a mouse press and release
  Increment,  // a spin button: a press on its right (next) arrow
  Decrement,  // a spin button: a press on its left (previous) arrow
  Focus,      // give the node's control the keyboard focus
  SetValue,   // a spin button: move to AccessibleRequest::value, as presses on one arrow would
  Copy,       // a table: put its selected cells on the clipboard, as its copy key does
  First,      // a spin button: move to its minimum, as presses on its left arrow would
  Last,       // a spin button: move to its maximum, as presses on its right arrow would
};

// Screen readers announce changes of a live region's text without the user moving to it.
enum class AccessibleLive { Off, Polite };

struct AccessibleNode {
  int parent = -1;            // id of the parent node; -1 for the frame
  std::vector<int> children;  // ids, in reading order (top to bottom, then left to right)
  // Its place among its siblings in painting order: a higher one is painted over a lower one.
  int paintOrder = 0;
  AccessibleRole role = AccessibleRole::Unknown;
  std::string name;
  std::uint32_t states = 0;
  Rect bounds;       // in the form's client coordinates; the backend converts to the screen's
  std::string text;  // a label's or a cell's text
  AccessibleLive live = AccessibleLive::Off;
  std::vector<AccessibleAction> actions;  // the actions a screen reader offers by name
  // The key that runs each action from anywhere in the window ("Alt+Right"), one per action,
  // empty for none.
  std::vector<std::string> actionKeys;
  // Table: its size and current cell; its cells are its children, row by row.
  // Cell: its own row and column.
  int rows = 0;
  int columns = 0;
  int row = -1;
  int column = -1;
  // Spin button: the range and the position.
  bool hasValue = false;
  int minimum = 0;
  int maximum = 0;
  int value = 0;
  std::string valueText;  // the value as the window shows it, which screen readers speak
};

// One snapshot of a form. A node's id is its index; node 0 is the frame. Ids stay the same
// between snapshots as long as the form's controls stay the same.
struct AccessibleTree {
  std::vector<AccessibleNode> nodes;
  int focus = -1;  // id of the focused node, or -1

  // Appends node as the last child of parent (-1: as the frame) and returns its id.
  int Add(int parent, AccessibleNode node);
  // The node of an id that Add returned, for the code that builds the tree; readers of a
  // snapshot, whose ids come from outside, ask NodeOf, which checks them.
  AccessibleNode& Node(int id) { return nodes[static_cast<std::size_t>(id)]; }
  const AccessibleNode& Node(int id) const { return nodes[static_cast<std::size_t>(id)]; }
};

struct AccessibleChange {
  enum class Kind {
    Structure,    // nodes were added or removed: the whole tree is new
    Name,         // node's name
    Text,         // node's text
    States,       // node's states; changedStates has the flags that flipped
    Bounds,       // node's rectangle
    Value,        // node's value (or range)
    CurrentCell,  // a table's current cell moved
    Focus,        // the focus moved to node (-1: to no node)
  };
  Kind kind = Kind::Structure;
  int node = 0;
  std::uint32_t changedStates = 0;

  bool operator==(const AccessibleChange& o) const {
    return kind == o.kind && node == o.node && changedStates == o.changedStates;
  }
};

// A message that screen readers say at once, wherever the user is (TForm::Announce).
struct AccessibleMessage {
  enum class Kind {
    Result,    // the end of a command: every one is said
    Position,  // where a step led: a newer one may replace one not yet said
  };
  Kind kind = Kind::Result;
  std::string text;

  bool operator==(const AccessibleMessage& o) const { return kind == o.kind && text == o.text; }
};

// What the form hands its window's bridge: the new snapshot, the one before it (nullptr for the
// first one the bridge gets) and the changes between them, in node order, the focus last.
struct AccessibleUpdate {
  std::shared_ptr<const AccessibleTree> tree;
  std::shared_ptr<const AccessibleTree> previous;
  std::vector<AccessibleChange> changes;
  // What the window asks screen readers to say at once (TForm::Announce), in order; the bridge
  // has each said once, in its platform's way. They come with the snapshot that shows them.
  std::vector<AccessibleMessage> messages;
};

// An action that assistive technology asked for, delivered to the window's thread as an event.
struct AccessibleRequest {
  int node = -1;  // id in the snapshots published for the event's window
  AccessibleAction action = AccessibleAction::Press;
  int value = 0;  // SetValue: the value asked for
};

// The key that runs one of the node's actions, or "" when it has none.
std::string ActionKey(const AccessibleNode& node, AccessibleAction action);
// The keys of all the node's actions, ", " between them: for a platform that gives an object one
// shortcut.
std::string ActionKeys(const AccessibleNode& node);

// The changes from before to after; one Structure change when the nodes differ in number, roles
// or parents.
std::vector<AccessibleChange> DiffAccessible(const AccessibleTree& before,
                                             const AccessibleTree& after);

}  // namespace ui
