// The form's side of the accessible model: builds snapshots of its controls at the event loop's
// idle moment (only while the window's bridge listens), hands them over with the changes since
// the last one, and runs the actions that assistive technology asks for.
#include <algorithm>

#include "ui/Form.h"

namespace ui {

namespace {

// The control's place among its siblings in painting order (TWinControl: the first at the bottom).
int PaintOrderOf(const TControl& control) {
  if (control.Parent() == nullptr) return 0;
  const auto& siblings = control.Parent()->Controls();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), &control) - siblings.begin());
}

}  // namespace

void TForm::Describe(AccessibleTree& tree, int id) {
  AccessibleNode& node = tree.Node(id);
  node.role = AccessibleRole::Frame;
  node.name = caption_;
  node.bounds = {0, 0, Width(), Height()};
  if (windowActive_) node.states |= states::Active;
}

void TForm::DescribeControl(AccessibleTree& tree, TControl& control, int parent) {
  AccessibleNode node;
  node.bounds = control.FormRect();
  node.paintOrder = PaintOrderOf(control);
  node.states = states::Enabled;
  const bool parentVisible = parent < 0 || (tree.Node(parent).states & states::Visible);
  if (control.Visible() && parentVisible) {
    node.states |= states::Visible;
    if (Showing()) node.states |= states::Showing;
  }
  if (control.CanFocus()) node.states |= states::Focusable;
  const bool focused = active_ == &control && windowActive_;
  if (focused) node.states |= states::Focused;

  const int id = tree.Add(parent, std::move(node));
  if (focused) tree.focus = id;
  control.Describe(tree, id);
  if (!control.AccessibleName().empty()) tree.Node(id).name = control.AccessibleName();
  accessibleOwners_.resize(tree.nodes.size(), &control);

  if (TWinControl* container = control.AsContainer()) {
    // Reading order: top to bottom, then left to right.
    std::vector<TControl*> children = container->Controls();
    std::stable_sort(children.begin(), children.end(), [](TControl* a, TControl* b) {
      return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    // The status bar stands where its first line comes in reading order.
    int statusBar = -1;
    for (TControl* child : children) {
      const bool statusLine =
          &control == this &&
          std::find(statusLines_.begin(), statusLines_.end(), child) != statusLines_.end();
      if (statusLine && statusBar < 0) statusBar = AddStatusBar(tree, id);
      DescribeControl(tree, *child, statusLine ? statusBar : id);
    }
  }
}

void TForm::SetStatusLines(std::vector<TControl*> lines) {
  statusLines_ = std::move(lines);
  MarkAccessibleChanged();
}

// The form's own node: its lines are its children, and the form answers its actions (none).
int TForm::AddStatusBar(AccessibleTree& tree, int parent) {
  AccessibleNode bar;
  bar.role = AccessibleRole::StatusBar;
  bar.states = tree.Node(parent).states & (states::Enabled | states::Visible | states::Showing);
  for (TControl* line : statusLines_) {
    if (line->Visible()) bar.bounds = bar.bounds.Union(line->FormRect());
    // Where its lines are painted, the bar is: with the topmost of them.
    bar.paintOrder = std::max(bar.paintOrder, PaintOrderOf(*line));
  }
  const int id = tree.Add(parent, std::move(bar));
  accessibleOwners_.resize(tree.nodes.size(), this);
  return id;
}

void TForm::NameLabelledControls(AccessibleTree& tree) {
  for (std::size_t label = 0; label < accessibleOwners_.size(); ++label) {
    TControl* named = accessibleOwners_[label]->LabelledControl();
    if (named == nullptr || named == accessibleOwners_[label]) continue;
    // A control's own node is the first one it owns; its parts follow.
    const auto at = std::find(accessibleOwners_.begin(), accessibleOwners_.end(), named);
    if (at == accessibleOwners_.end()) continue;
    AccessibleNode& node = tree.Node(at - accessibleOwners_.begin());
    if (node.name.empty()) node.name = tree.nodes[label].name;
  }
}

void TForm::Announce(std::string text) {
  position_.clear();
  KillControlTimer(this);
  if (window_ == nullptr || !window_->AccessibleListening()) return;
  messages_.push_back({AccessibleMessage::Kind::Result, std::move(text)});
  accessibleDirty_ = true;
}

void TForm::AnnouncePosition(const TControl& control, std::string text) {
  position_.clear();
  KillControlTimer(this);
  if (window_ == nullptr || !window_->AccessibleListening()) return;
  if (&control == active_ && windowActive_) return;
  position_ = std::move(text);
  SetControlTimer(this, PositionPauseMs);
}

void TForm::TimerFired() {
  if (position_.empty()) return;
  messages_.push_back({AccessibleMessage::Kind::Position, std::move(position_)});
  position_.clear();
  accessibleDirty_ = true;
}

void TForm::UpdateAccessible() {
  if (window_ == nullptr || !window_->AccessibleListening()) {
    // Whoever listens next gets a whole snapshot first.
    accessibleTree_.reset();
    messages_.clear();
    return;
  }
  // The window can be minimized or restored without an event for the form (the system hid it
  // while taking the pointer away), and the showing states must still follow.
  if (!accessibleDirty_ && accessibleTree_ != nullptr && accessibleShowing_ == Showing()) return;
  accessibleDirty_ = false;
  accessibleShowing_ = Showing();

  auto tree = std::make_shared<AccessibleTree>();
  accessibleOwners_.clear();
  DescribeControl(*tree, *this, -1);
  NameLabelledControls(*tree);

  AccessibleUpdate update;
  update.previous = accessibleTree_;
  update.tree = tree;
  update.messages.swap(messages_);
  if (accessibleTree_ != nullptr) {
    update.changes = DiffAccessible(*accessibleTree_, *tree);
    if (update.changes.empty() && update.messages.empty()) return;
  } else {
    update.changes.push_back({AccessibleChange::Kind::Structure, 0, 0});
  }
  accessibleTree_ = tree;
  window_->PublishAccessible(update);
}

namespace {

// Whether control still lies in container, found without touching a control that may be gone.
bool Contains(const TWinControl& container, const TControl* control) {
  for (TControl* child : container.Controls()) {
    if (child == control) return true;
    if (const TWinControl* inner = child->AsContainer(); inner && Contains(*inner, control))
      return true;
  }
  return false;
}

}  // namespace

void TForm::HandleAccessible(const AccessibleRequest& request) {
  if (request.node < 0 || static_cast<std::size_t>(request.node) >= accessibleOwners_.size())
    return;
  TControl* control = accessibleOwners_[static_cast<std::size_t>(request.node)];
  if (control != this && !Contains(*this, control)) return;
  if (request.action == AccessibleAction::Focus) {
    if (control->CanFocus() && control->Visible()) control->SetFocus();
    return;
  }
  control->DoAccessibleAction(request);
}

}  // namespace ui
