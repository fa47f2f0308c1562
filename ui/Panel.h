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
  void Describe(AccessibleTree& tree, int id) override;

 private:
  std::string caption_;
};

}  // namespace ui
