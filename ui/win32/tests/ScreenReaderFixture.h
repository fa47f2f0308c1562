// The fixture of the screen-reader tests: a hidden window of the backend whose bridge has a
// small form published, and UI Automation providers of its nodes that go with the test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/win32/tests/Win32TestSupport.h"
#include "ui/win32/uia/UiaElement.h"

namespace ui::win32 {

// A small form: a button, a live label, a 2 x 2 grid and a pair of arrows, with the focus on the
// button. Node ids: 0 frame, 1 button, 2 label, 3 grid, 4..7 its cells row by row, 8 arrows.
inline std::shared_ptr<AccessibleTree> SmallForm() {
  constexpr std::uint32_t shown = states::Enabled | states::Visible | states::Showing;
  auto tree = std::make_shared<AccessibleTree>();
  AccessibleNode frame;
  frame.role = AccessibleRole::Frame;
  frame.name = "Small";
  frame.bounds = {0, 0, 200, 120};
  frame.states = shown;
  tree->Add(-1, frame);
  AccessibleNode button;
  button.role = AccessibleRole::PushButton;
  button.name = "Start";
  button.bounds = {10, 10, 60, 20};
  button.states = shown | states::Focusable | states::Focused;
  button.actions = {AccessibleAction::Press};
  tree->focus = tree->Add(0, button);
  AccessibleNode label;
  label.role = AccessibleRole::Label;
  label.name = label.text = "Found";
  label.bounds = {10, 40, 40, 12};
  label.states = shown;
  label.live = AccessibleLive::Polite;
  tree->Add(0, label);
  AccessibleNode grid;
  grid.role = AccessibleRole::Table;
  grid.bounds = {100, 10, 50, 34};
  grid.states = shown | states::Focusable;
  grid.rows = grid.columns = 2;
  grid.row = grid.column = 0;
  const int gridId = tree->Add(0, grid);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      AccessibleNode cell;
      cell.role = AccessibleRole::TableCell;
      cell.name = cell.text = std::to_string(10 * row + column);
      cell.row = row;
      cell.column = column;
      cell.bounds = {100 + 25 * column, 10 + 17 * row, 24, 16};
      cell.states = shown | states::Selectable;
      tree->Add(gridId, cell);
    }
  }
  AccessibleNode arrows;
  arrows.role = AccessibleRole::SpinButton;
  arrows.bounds = {100, 60, 40, 16};
  arrows.states = shown;
  arrows.hasValue = true;
  arrows.minimum = 0;
  arrows.maximum = 879;
  arrows.value = 12;
  arrows.valueText = "13";  // shown counted from 1
  arrows.actions = {AccessibleAction::Decrement, AccessibleAction::Increment};
  arrows.actionKeys = {"Alt+Left", "Alt+Right"};
  tree->Add(0, arrows);
  return tree;
}

constexpr int Button = 1, Label = 2, Grid = 3, FirstCell = 4, Arrows = 8;

class ScreenReaderTest : public Win32Test {
 protected:
  void SetUp() override {
    // Not shown: screen readers need the window's handle, and showing a window takes long.
    window = platform->CreateWindow(Request({40, 50, 200, 120}));
    bridge = AccessibleBridgeOf(*window);
    tree = SmallForm();
    window->PublishAccessible({tree, nullptr, {{AccessibleChange::Kind::Structure, 0, 0}}, {}});
    POINT origin{0, 0};
    ClientToScreen(WindowHandleOf(*window), &origin);
    screen = {origin.x, origin.y};
  }

  // A provider of the node, released with the test.
  UiaElement* Provider(int node) {
    providers.emplace_back(UiaElement::Create(bridge, node));
    return providers.back().get();
  }

  template <typename Interface>
  Interface* Pattern(int node, uia::PATTERNID pattern) {
    IUnknown* object = nullptr;
    EXPECT_EQ(Provider(node)->GetPatternProvider(pattern, &object), S_OK);
    if (object == nullptr) return nullptr;
    object->Release();  // the provider holds it
    return dynamic_cast<Interface*>(object);
  }

  // The accessible request that the window hands out next, if one comes within a second.
  bool NextRequest(AccessibleRequest& request) {
    Event event;
    if (!NextEvent(Event::Type::Accessible, event)) return false;
    request = event.accessible;
    return true;
  }

  // The window hands out these requests next, in this order.
  template <std::size_t Count>
  void ExpectRequests(const AccessibleRequest (&expected)[Count]) {
    for (const AccessibleRequest& want : expected) {
      AccessibleRequest got;
      ASSERT_TRUE(NextRequest(got)) << "no request for node " << want.node;
      EXPECT_EQ(got.node, want.node);
      EXPECT_EQ(got.action, want.action);
      EXPECT_EQ(got.value, want.value);
    }
  }

  struct Releaser {
    void operator()(UiaElement* element) const { element->Release(); }
  };

  std::unique_ptr<NativeWindow> window;
  std::shared_ptr<AccessibleBridge> bridge;
  std::shared_ptr<AccessibleTree> tree;
  Point screen;
  std::vector<std::unique_ptr<UiaElement, Releaser>> providers;
};

}  // namespace ui::win32
