// A push button: a left click, Space or Enter while it has the focus runs OnClick.
#pragma once

#include <functional>
#include <string>

#include "ui/Control.h"

namespace ui {

class TButton : public TControl {
 public:
  TButton();
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  std::function<void(TObject* sender)> OnClick;

  // Runs OnClick, as a press and release of the button does.
  void Click();

  bool CanFocus() const override { return true; }
  void Paint(Canvas& canvas, const Rect& at) override;
  void MouseDown(MouseButton button, Point at, bool shift) override;
  void MouseMove(Point at) override;
  void MouseUp(MouseButton button, Point at) override;
  void KeyDown(Key key, bool shift) override;
  void KeyUp(Key key) override;
  void FocusChanged() override;
  void CancelMode() override;
  void Describe(AccessibleTree& tree, int id) override;
  void DoAccessibleAction(const AccessibleRequest& request) override;

 private:
  void SetDown(bool down);
  std::string caption_;
  bool mouseHeld_ = false;  // the left button went down on the button and is still held
  bool spaceHeld_ = false;
  bool down_ = false;  // drawn pressed
};

}  // namespace ui
