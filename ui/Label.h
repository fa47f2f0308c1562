// A line of text that sizes itself to its caption and paints its whole rectangle in its parent's
// colour.
#pragma once

#include <string>
#include <string_view>

#include "ui/Control.h"

namespace ui {

class TLabel : public TControl {
 public:
  TLabel();
  // Takes at once the width of the text and the height of one line, keeping the left edge. The
  // area given up by a shorter caption is left damaged for the next ordinary paint.
  void SetCaption(std::string_view caption);
  const std::string& Caption() const { return caption_; }
  // A status line that screen readers announce when its text changes.
  void SetLive(AccessibleLive live);
  // The control that the label names for screen readers (nullptr: none).
  void SetFocusControl(TControl* control);
  TControl* LabelledControl() const override { return focusControl_; }

  void Paint(Canvas& canvas, const Rect& at) override;
  void ParentChanged() override { AdjustSize(); }
  // Keeps its designed place; the size comes from the text in the scaled font.
  void ChangeScale(int pixelsPerInch) override;
  void Describe(AccessibleTree& tree, int id) override;

 private:
  void AdjustSize();
  std::string caption_;
  AccessibleLive live_ = AccessibleLive::Off;
  TControl* focusControl_ = nullptr;
};

}  // namespace ui
