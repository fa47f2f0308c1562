/*
 * Keeps the bounds, parent links and damage that controls share. The form is looked up by walking
 * the parents on each request, so focus, timer and repaint calls do nothing for a control that
 * lies on no form. bounds_ holds present pixels and design_ the lengths they are scaled from.
 * Parents hold plain pointers to their children and never delete them; either side's destructor
 * undoes the link.
 */
#include "ui/Control.h"

#include <algorithm>

#include "ui/Form.h"

namespace ui {

TControl::~TControl() {
  // The timer and the focus are given up while the parent link still leads to the form. After
  // SetParent(nullptr), Form could no longer find it, and the form would keep a pointer to a dead
  // control.
  if (TForm* form = Form()) {
    form->KillControlTimer(this);
    if (form->ActiveControl() == this) form->SetActiveControl(nullptr);
  }
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) {
    // Marked before the link is cut, because the area to repaint is reached through the old
    // parent.
    Invalidate();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
    // Bounds set before the control had a parent count as designed, like the parent's own.
    if (parent_->PixelsPerInch() != pixelsPerInch_) ChangeScale(parent_->PixelsPerInch());
    ParentChanged();
    Invalidate();
  }
}

TForm* TControl::Form() {
  TControl* control = this;
  while (control->parent_ != nullptr) control = control->parent_;
  return control->AsForm();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // At 144 pixels per inch, a new width of 150 is designed as 100. Converting an unchanged side
  // back from its rounded pixels could make the design drift.
  if (left != bounds_.left) design_.left = DesignedLength(left, pixelsPerInch_);
  if (top != bounds_.top) design_.top = DesignedLength(top, pixelsPerInch_);
  if (width != bounds_.width) design_.width = DesignedLength(width, pixelsPerInch_);
  if (height != bounds_.height) design_.height = DesignedLength(height, pixelsPerInch_);
  Place({left, top, width, height});
}

void TControl::Place(const Rect& bounds) {
  if (bounds == bounds_) return;
  // Marks the old place, and the second call the new one, so that a moved control leaves no trace
  // behind.
  Invalidate();
  bounds_ = bounds;
  Invalidate();
}

void TControl::ChangeScale(int pixelsPerInch) {
  pixelsPerInch_ = pixelsPerInch;
  Place({Scale(design_.left), Scale(design_.top), Scale(design_.width), Scale(design_.height)});
}

int TControl::Scale(int designed) const {
  return ScaleToDensity(designed, pixelsPerInch_);
}

Rect TControl::FormRect() {
  Rect r{0, 0, bounds_.width, bounds_.height};
  // The root's own position is left out, since the result is relative to its client area. A button
  // at 5, 5 in a panel at 20, 30 of the form gives 25, 35.
  for (TControl* c = this; c->parent_ != nullptr; c = c->parent_)
    r = r.Offset(c->bounds_.left, c->bounds_.top);
  return r;
}

void TControl::SetColor(Color color) {
  // Setting the same colour still counts while the parent's is followed, because it ends the
  // following.
  if (color.Same(color_) && !parentColor_) return;
  color_ = color;
  parentColor_ = false;
  Invalidate();
}

void TControl::SetParentColor(bool parentColor) {
  if (parentColor == parentColor_) return;
  parentColor_ = parentColor;
  Invalidate();
}

Color TControl::PaintColor() const {
  return parentColor_ && parent_ != nullptr ? parent_->PaintColor() : color_;
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  Invalidate();
  visible_ = visible;
  Invalidate();
}

bool TControl::Focused() {
  TForm* form = Form();
  return form != nullptr && form->ActiveControl() == this;
}

bool TControl::ShowsFocus() {
  TForm* form = Form();
  return form != nullptr && form->ActiveControl() == this && form->WindowActive();
}

void TControl::SetFocus() {
  if (TForm* form = Form()) form->SetActiveControl(this);
}

void TControl::Invalidate() {
  InvalidateRect({0, 0, bounds_.width, bounds_.height});
}

void TControl::InvalidateRect(const Rect& part) {
  TForm* form = Form();
  if (form == nullptr || form == this) {
    if (form != nullptr) form->InvalidateArea(part);
    return;
  }
  const Rect at = FormRect();
  // Clipped to the control, so a part reaching past its edge marks no neighbour's pixels.
  form->InvalidateArea(part.Offset(at.left, at.top).Intersect(at));
}

void TControl::Repaint() {
  TForm* form = Form();
  if (form == nullptr || !visible_) return;
  form->PaintNow(form == this ? Rect{0, 0, bounds_.width, bounds_.height} : FormRect());
}

const Font* TControl::ControlFont() {
  TForm* form = Form();
  return form != nullptr ? &form->GetFont() : nullptr;
}

bool TControl::FocusCuesVisible() {
  TForm* form = Form();
  return form != nullptr && form->FocusCuesVisible();
}

void TControl::SetTimer(int delayMs) {
  if (TForm* form = Form()) form->SetControlTimer(this, delayMs);
}

void TControl::KillTimer() {
  if (TForm* form = Form()) form->KillControlTimer(this);
}

void TWinControl::ChangeScale(int pixelsPerInch) {
  // The container is placed first, so its children mark their damage relative to its new position.
  TControl::ChangeScale(pixelsPerInch);
  for (TControl* child : children_) child->ChangeScale(pixelsPerInch);
}

void TControl::AccessibleChanged() {
  if (TForm* form = Form()) form->MarkAccessibleChanged();
}

void TControl::SetAccessibleName(const std::string& name) {
  accessibleName_ = name;
  AccessibleChanged();
}

// Each SetParent(nullptr) removes the last child from children_, which ends the loop. The children
// live on without a parent instead of pointing to a destroyed one.
TWinControl::~TWinControl() {
  while (!children_.empty()) children_.back()->SetParent(nullptr);
}

TControl* TWinControl::ControlAt(Point p) {
  // Searched from the back, since the last child lies on top.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    TControl* child = *it;
    if (!child->Visible() || !child->BoundsRect().Contains(p)) continue;
    // A container that is hit answers with a child or itself, so siblings beneath it are not
    // tried.
    if (TWinControl* container = child->AsContainer())
      return container->ControlAt({p.x - child->Left(), p.y - child->Top()});
    return child;
  }
  return this;
}

}  // namespace ui
