// A page that drives the mirror alone, for the browser tests: a snapshot shaped as the main
// window's (a button, a panel with a line, a 4 x 4 grid named by it, the spin button, the status
// bar's two lines) built from a few values that the test sets through ccall, then published.
#include <emscripten/emscripten.h>

#include <array>
#include <memory>
#include <string>

#include "ui/AccessibleRequests.h"
#include "ui/web/aria/AriaMirror.h"

namespace {

using namespace ui;

// Keeps one global set of form values that the exported functions change, and builds a new
// accessible tree from them on each publish. The setters for texts, focus, selection and messages
// only store; harness_publish builds the tree, pairs it with the one before and hands both to the
// mirror. harness_open must come before harness_publish and harness_scale, which use the mirror
// directly. Requests travel the other way: the mirror adds them to the harness's queue and the
// test takes them from there, so a request changes no form value by itself.
struct FormState {
  int percent = 100;  // the layout's scale
  std::string index = "N=";
  // Row by row: column 3 of row 2 is cells[2 * 4 + 3], that is cells[11].
  std::array<std::string, 16> cells;
  int column = 0, row = 0;  // the grid's current cell
  // Counted in cells, not pixels: left and width are columns, top and height are rows.
  Rect selection{0, 0, 1, 1};
  int value = 0;
  std::string found = "Found", elapsed = "Elapsed time";
  int focus = 0;  // 0: the window is inactive, 1: the button, 2: the grid, 3: the spin button
  bool buttonEnabled = true;
  bool gridVisible = true;
  bool secondButton = false;  // a control more: another structure
};

// The mirror keeps a reference to requests, so the queue is declared before it and destroyed after
// it.
struct Harness {
  FormState state;
  AccessibleRequestQueue requests;
  int requested = 0;
  std::unique_ptr<web::AriaMirror> mirror;
  std::shared_ptr<const AccessibleTree> previous;
  std::vector<AccessibleMessage> messages;
};
Harness harness;

// Each value loses its fraction on its own: at 150 percent a left of 29 becomes 43, not 43.5.
Rect Scaled(int left, int top, int width, int height) {
  const int p = harness.state.percent;
  return {left * p / 100, top * p / 100, width * p / 100, height * p / 100};
}

int Add(AccessibleTree& tree, int parent, AccessibleRole role, std::string name, Rect bounds,
        std::uint32_t extra = 0) {
  AccessibleNode node;
  node.role = role;
  node.name = std::move(name);
  node.bounds = bounds;
  node.states = states::Enabled | states::Visible | states::Showing | extra;
  return tree.Add(parent, std::move(node));
}

// Sets the flag and tree.focus together; the mirror's Publish reads tree.focus, not the flag.
void Focus(AccessibleTree& tree, int id) {
  tree.Node(id).states |= states::Focused;
  tree.focus = id;
}

std::shared_ptr<AccessibleTree> BuildTree() {
  const FormState& s = harness.state;
  auto tree = std::make_shared<AccessibleTree>();
  const int frame = Add(*tree, -1, AccessibleRole::Frame, "Veltrum", Scaled(0, 0, 158, 193));
  const int button = Add(*tree, frame, AccessibleRole::PushButton, "Start", Scaled(16, 8, 57, 18),
                         states::Focusable);
  tree->Node(button).actions = {AccessibleAction::Press};
  if (!s.buttonEnabled) tree->Node(button).states &= ~states::Enabled;
  if (s.focus == 1) Focus(*tree, button);
  if (s.secondButton) {
    const int other = Add(*tree, frame, AccessibleRole::PushButton, "Stop", Scaled(80, 8, 57, 18),
                          states::Focusable);
    tree->Node(other).actions = {AccessibleAction::Press};
  }
  const int panel = Add(*tree, frame, AccessibleRole::Panel, "", Scaled(16, 32, 125, 97));
  const int label = Add(*tree, panel, AccessibleRole::Label, s.index, Scaled(24, 37, 14, 12));
  tree->Node(label).text = s.index;
  const int grid =
      Add(*tree, frame, AccessibleRole::Table, s.index, Scaled(29, 53, 100, 68), states::Focusable);
  AccessibleNode& table = tree->Node(grid);
  table.rows = table.columns = 4;
  table.row = s.row;
  table.column = s.column;
  table.actions = {AccessibleAction::Copy};
  if (!s.gridVisible) table.states &= ~(states::Visible | states::Showing);
  // Copied before the loop, whose Add calls grow the tree: the reference table is not used after
  // this, and the grid is looked up afresh below.
  const std::uint32_t inherited = table.states & (states::Visible | states::Showing);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const int cell =
          Add(*tree, grid, AccessibleRole::TableCell, s.cells[row * 4 + column],
              Scaled(29 + 1 + column * 25, 53 + 1 + row * 17, 24, 16), states::Selectable);
      AccessibleNode& node = tree->Node(cell);
      // Add has set both bits on the cell, so they are cleared first; with a hidden grid inherited
      // is 0 and the cells are hidden with it.
      node.states = (node.states & ~(states::Visible | states::Showing)) | inherited;
      node.text = node.name;
      node.row = row;
      node.column = column;
      if (s.selection.Contains({column, row})) node.states |= states::Selected;
      if (s.focus == 2 && row == s.row && column == s.column) Focus(*tree, cell);
    }
  }
  // The grid gets the flag only: tree.focus stays on its current cell, from which the mirror works
  // back to the table.
  if (s.focus == 2) tree->Node(grid).states |= states::Focused;
  const int spin = Add(*tree, frame, AccessibleRole::SpinButton, "Square", Scaled(58, 133, 41, 17),
                       states::Focusable);
  AccessibleNode& updown = tree->Node(spin);
  updown.hasValue = true;
  updown.maximum = 879;
  updown.value = s.value;
  // The value counts from 0 and its text from 1: value 0 reads "1", and the maximum 879 reads
  // "880".
  updown.valueText = std::to_string(s.value + 1);
  updown.actions = {AccessibleAction::Decrement, AccessibleAction::Increment,
                    AccessibleAction::First, AccessibleAction::Last};
  if (s.focus == 3) Focus(*tree, spin);
  const int bar = Add(*tree, frame, AccessibleRole::StatusBar, "", Scaled(7, 160, 66, 28));
  const int found = Add(*tree, bar, AccessibleRole::Label, s.found, Scaled(7, 160, 31, 12));
  tree->Node(found).text = s.found;
  const int elapsed = Add(*tree, bar, AccessibleRole::Label, s.elapsed, Scaled(7, 176, 66, 12));
  tree->Node(elapsed).text = s.elapsed;
  return tree;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void harness_open(const char* containerId) {
  harness.mirror = std::make_unique<ui::web::AriaMirror>(containerId, nullptr, harness.requests,
                                                         [] { ++harness.requested; });
}
// Dropping the previous tree makes the next mirror's first publish a full rebuild. The form
// values, queued requests and the count of them stay.
EMSCRIPTEN_KEEPALIVE void harness_close() {
  harness.mirror.reset();
  harness.previous.reset();
}

EMSCRIPTEN_KEEPALIVE void harness_publish() {
  ui::AccessibleUpdate update;
  update.tree = BuildTree();
  update.previous = harness.previous;
  if (harness.previous != nullptr)
    update.changes = ui::DiffAccessible(*harness.previous, *update.tree);
  // The swap leaves the harness's list empty, so a message goes out with one publish only.
  update.messages.swap(harness.messages);
  harness.previous = update.tree;
  harness.mirror->Publish(update);
}

// The ratio acts at once, the bounds only with the next publish. Going from 100 to 200 percent, a
// left of 16 is divided by 2 and lies at 8 CSS pixels until the new tree brings 32.
EMSCRIPTEN_KEEPALIVE void harness_scale(int percent) {
  harness.state.percent = percent;
  harness.mirror->SetPixelRatio(percent / 100.0);
}
// column and row must each be 0 to 3, as they index the cells directly. The text is copied, so the
// caller's string need not outlive the call.
EMSCRIPTEN_KEEPALIVE void harness_cell(int column, int row, const char* text) {
  harness.state.cells[static_cast<std::size_t>(row * 4 + column)] = text;
}
EMSCRIPTEN_KEEPALIVE void harness_current(int column, int row) {
  harness.state.column = column;
  harness.state.row = row;
}
EMSCRIPTEN_KEEPALIVE void harness_select(int left, int top, int width, int height) {
  harness.state.selection = {left, top, width, height};
}
EMSCRIPTEN_KEEPALIVE void harness_value(int value) {
  harness.state.value = value;
}
EMSCRIPTEN_KEEPALIVE void harness_lines(const char* index, const char* found, const char* elapsed) {
  harness.state.index = index;
  harness.state.found = found;
  harness.state.elapsed = elapsed;
}
// A Focus request from the page does not come here by itself; the test must set the new focus and
// publish.
EMSCRIPTEN_KEEPALIVE void harness_focus(int which) {
  harness.state.focus = which;
}
EMSCRIPTEN_KEEPALIVE void harness_button_enabled(bool enabled) {
  harness.state.buttonEnabled = enabled;
}
EMSCRIPTEN_KEEPALIVE void harness_grid_visible(bool visible) {
  harness.state.gridVisible = visible;
}
EMSCRIPTEN_KEEPALIVE void harness_second_button(bool shown) {
  harness.state.secondButton = shown;
}
// Messages wait in order for the next publish. Of several positions sent together the mirror says
// only the last, but it says every result.
EMSCRIPTEN_KEEPALIVE void harness_message(bool result, const char* text) {
  harness.messages.push_back(
      {result ? ui::AccessibleMessage::Kind::Result : ui::AccessibleMessage::Kind::Position, text});
}

// The oldest request as node * 100 + action, or -1; it is done at once, as the window's thread
// would do it before its next event.
EMSCRIPTEN_KEEPALIVE int harness_take_request() {
  ui::AccessibleRequestQueue::Entry entry;
  const bool taken = harness.requests.Take(entry);
  harness.requests.Done();
  return taken ? entry.request.node * 100 + static_cast<int>(entry.request.action) : -1;
}
// Takes a request without finishing it, as a window busy with it does.
EMSCRIPTEN_KEEPALIVE int harness_take_running() {
  // The request stays unfinished until harness_done, so the test can send more events meanwhile.
  ui::AccessibleRequestQueue::Entry entry;
  return harness.requests.Take(entry)
             ? entry.request.node * 100 + static_cast<int>(entry.request.action)
             : -1;
}
EMSCRIPTEN_KEEPALIVE void harness_done() {
  harness.requests.Done();
}
// Counts since the page loaded and is not reset, so compare two readings. Requests that the queue
// absorbs are not counted.
EMSCRIPTEN_KEEPALIVE int harness_requested() {
  return harness.requested;
}
}

int main() {}
