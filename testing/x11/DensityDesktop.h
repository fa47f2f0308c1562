// What a desktop does to a program's window in the density tests: it sets the Xft.dpi resource
// on the root window, as desktops do when the user picks a display scale (the resources as they
// were come back when the object goes), forces a client size on the window as a window manager
// may, and reads the window's pixels and the pointer's shape back.
// The header includes no X header: X defines macros such as Button1 that clash with control names.
#pragma once

#include <string>
#include <vector>

#include "ui/Geometry.h"
#include "ui/Platform.h"

struct _XDisplay;  // Xlib's Display

namespace ui::x11::testing {

class DensityDesktop {
 public:
  DensityDesktop();
  ~DensityDesktop();
  DensityDesktop(const DensityDesktop&) = delete;
  DensityDesktop& operator=(const DensityDesktop&) = delete;

  // Replaces the root window's resources with Xft.dpi set to pixelsPerInch.
  void SetDpi(int pixelsPerInch);
  // Replaces them with text, or removes them when text is empty.
  void SetResources(const std::string& text);
  // Resizes the window from outside, as a window manager does on a forced maximize.
  void ForceClientSize(NativeWindow& window, int width, int height);
  // The colours of area of the window's client area, row by row.
  std::vector<Color> Pixels(NativeWindow& window, const Rect& area);
  // The pointer's image as the server shows it now.
  struct ShownPointer {
    int width = 0, height = 0;
    Point hotspot;  // the pixel that points, from the image's top left
  };
  ShownPointer PointerImage();
  // Waits at most timeoutMs for a top-level window titled title to show background at its top
  // left (a dialog on the screen and painted), reads the areas of it and asks it to close, as
  // a click on its close box does; empty when no such window showed. Meant for a helper thread
  // while the program's thread runs the dialog's modal loop: it uses a connection of its own.
  static std::vector<std::vector<Color>> ReadAndCloseDialog(const std::string& title,
                                                            Color background,
                                                            const std::vector<Rect>& areas,
                                                            int timeoutMs);

 private:
  ::_XDisplay* display_ = nullptr;
  bool hadResources_ = false;
  std::string savedResources_;
};

}  // namespace ui::x11::testing
