// Watches another program's window from outside: finds it by title, reads its pixels, clicks
// it and asks it to close, as a window manager would.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "ui/Geometry.h"

namespace ui::x11::testing {

// Sends WM_DELETE_WINDOW to the window, as a click on its close box does.
void SendCloseRequest(Display* display, Window window);

class ProgramProbe {
 public:
  // Connects to the named display, or to $DISPLAY when the name is empty.
  explicit ProgramProbe(const std::string& displayName = "");
  ~ProgramProbe();
  ProgramProbe(const ProgramProbe&) = delete;
  ProgramProbe& operator=(const ProgramProbe&) = delete;

  // A top-level window with this title, or 0 when there is none yet.
  Window FindWindow(const std::string& title);
  // Waits at most timeoutMs for the window with this title to show background at its top left
  // corner, that is, to be on the screen and painted; 0 when it does not.
  Window WaitForPaintedWindow(const std::string& title, Color background, int timeoutMs);
  // Where the window's top left corner lies on the screen; false while it cannot be read.
  bool ScreenOrigin(Window window, Point& origin);
  // The pixel's colour, or nothing (false) while the window cannot be read.
  bool PixelAt(Window window, int x, int y, Color& color);
  // The area's pixel values as the server stores them (colormap indices on an 8-bit screen),
  // row by row; false while the window cannot be read.
  bool PixelValues(Window window, const Rect& area, std::vector<unsigned long>& values);
  // How many pixels of the area differ from color; -1 while the window cannot be read.
  int PixelsOtherThan(Window window, const Rect& area, Color color);
  // The pixels of the area, row by row, cut to the window; empty while it cannot be read.
  std::vector<Color> Capture(Window window, const Rect& area);
  void Click(Window window, Point at);
  // Sends WM_DELETE_WINDOW, as a click on the close box does.
  void Close(Window window);
  // Destroys the window from this connection, as xdotool's windowclose or a session manager does.
  void Destroy(Window window);
  // Sends event to the window's structure listeners with XSendEvent, as any client can; the
  // event's window field is set to window.
  void SendStructureEvent(Window window, XEvent event);

 private:
  Display* display_ = nullptr;
};

}  // namespace ui::x11::testing
