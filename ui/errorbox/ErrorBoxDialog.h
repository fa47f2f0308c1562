// What the error box does in its window, on any backend that draws the box itself: it paints the
// icon, the text and the OK button, and ends on Enter, Space, Escape, a click on OK or the close
// request. The backend makes the window and runs the loop that feeds it events.
#pragma once

#include "ui/Platform.h"
#include "ui/errorbox/ErrorBoxLayout.h"

namespace ui::errorbox {

class ErrorBoxDialog {
 public:
  // The window's client area is layout.client; window and font outlive the dialog.
  ErrorBoxDialog(NativeWindow& window, const Font& font, ErrorBoxLayout layout, int pixelsPerInch);

  // Handles one event of the box; false once the box is dismissed.
  bool Handle(const Event& event);

 private:
  void SetPressed(bool pressed);
  void Paint(const Rect& area);

  NativeWindow& window_;
  const Font& font_;
  ErrorBoxLayout layout_;
  int pixelsPerInch_;      // the desktop's as the box opened; the box keeps its size
  bool tracking_ = false;  // the left button went down on OK and is still held
  bool pressed_ = false;   // OK is drawn pushed in: tracking with the pointer over it
};

// While the box is up, the other windows' input is dropped; what they must still see (exposures,
// focus, density, showing state, being destroyed) waits until the box is gone.
bool KeptForLater(const Event& event);

}  // namespace ui::errorbox
