// The base of every control: bounds within its parent, colour, visibility, tab order, damage and
// immediate repaint, the scale to the screen's pixel density, and the input hooks that the form
// dispatches to.
#pragma once

#include <string>
#include <vector>

#include "ui/Density.h"
#include "ui/Geometry.h"
#include "ui/Platform.h"

namespace ui {

class TForm;
class TWinControl;

// The common root of everything that can send an event.
class TObject {
 public:
  virtual ~TObject() = default;
};

enum class TDragMode { Manual, Automatic };

class TControl : public TObject {
 public:
  TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  ~TControl() override;

  std::string Name;

  // Attaches the control to parent, on top of the controls already there (nullptr detaches).
  void SetParent(TWinControl* parent);
  TWinControl* Parent() const { return parent_; }
  TForm* Form();  // the form the control lies on, or nullptr
  // The control itself as a form or as a container, or nullptr: cheaper than a dynamic_cast on
  // the paths that every paint and every cell change take.
  virtual TForm* AsForm() { return nullptr; }
  virtual TWinControl* AsContainer() { return nullptr; }

  // Bounds in pixels at the control's present density. Each side that changes is remembered as
  // designed at that density; a side left as it is keeps its designed value.
  void SetBounds(int left, int top, int width, int height);
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  Rect BoundsRect() const { return bounds_; }  // in the parent's client area
  Rect FormRect();                             // in the form's client area
  // The bounds as designed at 96 pixels per inch, which every density scales from.
  Rect DesignBounds() const { return design_; }

  // The density the control is laid out at, in pixels per inch.
  int PixelsPerInch() const { return pixelsPerInch_; }
  // Lays the control out at pixelsPerInch from its designed values; containers scale their
  // controls as well. Always computed from the design, so any density can follow any other.
  virtual void ChangeScale(int pixelsPerInch);

  void SetColor(Color color);
  // Labels paint in their parent's colour.
  void SetParentColor(bool parentColor);
  Color PaintColor() const;

  void SetVisible(bool visible);
  bool Visible() const { return visible_; }
  void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
  bool TabStop() const { return tabStop_; }
  void SetTabOrder(int order) { tabOrder_ = order; }
  int TabOrder() const { return tabOrder_; }
  void SetDragMode(TDragMode mode) { dragMode_ = mode; }
  TDragMode DragMode() const { return dragMode_; }

  bool Focused();
  // Focused while the window is active: only then do focus rectangles show.
  bool ShowsFocus();
  virtual bool CanFocus() const { return false; }
  void SetFocus();

  // Marks the whole control for the next ordinary paint of the event loop.
  void Invalidate();
  // Paints the control now, clipped to its own bounds, without running the event loop and
  // without waiting for the display server. The painting goes to the server with the form's next
  // Flush, or at the latest when the program next waits for anything (the next event, a reply),
  // and reaches the screen in order with everything painted before it. Does nothing while the
  // form is not on the screen.
  void Repaint();

  // Draws the control; at is its rectangle in the form's client area, already clipped.
  virtual void Paint(Canvas& canvas, const Rect& at) = 0;

  // Input, in the control's own coordinates.
  virtual void MouseDown(MouseButton, Point, bool /*shift*/) {}
  virtual void MouseMove(Point) {}
  virtual void MouseUp(MouseButton, Point) {}
  virtual void KeyDown(Key, bool /*shift*/) {}
  // A key pressed with Alt, offered to every visible control of the form whichever has the
  // focus, before the focused control gets it as an ordinary key; true when the control took it.
  virtual bool AltKeyDown(Key) { return false; }
  // A key pressed with Ctrl (without Alt), offered to the focused control before the form's
  // OnShortCut; true when the control took it as its own shortcut (a grid's Ctrl+C).
  virtual bool CtrlKeyDown(Key) { return false; }
  virtual void KeyUp(Key) {}
  virtual void FocusChanged() { Invalidate(); }
  virtual void TimerFired() {}
  // The system took the mouse away: a press in progress ends without its effect.
  virtual void CancelMode() {}
  // The control was put on another parent, which may bring a new font.
  virtual void ParentChanged() {}

  // Screen readers: fills the node that the form made for the control (its bounds and common
  // states already set) with role, name, text, value and actions, and may add nodes for its
  // parts, such as a grid's cells.
  virtual void Describe(AccessibleTree& /*tree*/, int /*id*/) {}
  // The name screen readers speak for a control that shows none of its own; it replaces the one
  // that Describe gives.
  void SetAccessibleName(const std::string& name);
  const std::string& AccessibleName() const { return accessibleName_; }
  // The control that this one names for screen readers, as a label names the control beside
  // it: that control's name is this one's, unless it has a name of its own.
  virtual TControl* LabelledControl() const { return nullptr; }
  // Runs an action that assistive technology asked of the control or one of its parts.
  virtual void DoAccessibleAction(const AccessibleRequest& /*request*/) {}

 protected:
  const Font* ControlFont();
  // A designed length at the control's density.
  int Scale(int designed) const;
  // Whether a focused control draws its focus rectangle (ui/Form.h).
  bool FocusCuesVisible();
  // Marks part of the control, in its own coordinates, for the next ordinary paint.
  void InvalidateRect(const Rect& part);
  void SetTimer(int delayMs);
  void KillTimer();
  // Marks the form's accessible model for its next idle moment, for a change that damages no
  // pixels (Invalidate marks it too).
  void AccessibleChanged();

 private:
  void Place(const Rect& bounds);

  TWinControl* parent_ = nullptr;
  Rect bounds_;
  Rect design_;
  int pixelsPerInch_ = DesignedPixelsPerInch;
  Color color_ = colors::ButtonFace;
  bool parentColor_ = false;
  bool visible_ = true;
  bool tabStop_ = false;
  int tabOrder_ = -1;
  TDragMode dragMode_ = TDragMode::Manual;
  std::string accessibleName_;
};

// A control that holds other controls; the first child lies at the bottom.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;
  TWinControl* AsContainer() override { return this; }
  void ChangeScale(int pixelsPerInch) override;
  const std::vector<TControl*>& Controls() const { return children_; }
  // The topmost visible control under p (in this control's coordinates), searching children
  // first; this control itself when no child is there.
  TControl* ControlAt(Point p);

 private:
  friend class TControl;
  std::vector<TControl*> children_;
};

}  // namespace ui
