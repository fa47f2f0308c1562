// A container with a raised bevel, one pixel wide as designed, and a centred caption.
#pragma once

#include <string>

#include "ui/Control.h"

namespace ui {

class TPanel : public TWinControl {
 public:
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void Paint(Canvas& canvas, const Rect& at) override;
  // Named by its caption only where the caption can be seen: a control that lies over the panel
  // and covers the caption hides it from screen readers as well.
  void Describe(AccessibleTree& tree, int id) override;

 private:
  // Where the caption is drawn, in the parent's coordinates.
  Rect CaptionRect(const Font& font) const;
  bool CaptionCovered();
  std::string caption_;
};

}  // namespace ui
