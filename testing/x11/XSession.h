// For tests on a live X display: a second connection that reads pixels back from a window and
// drives it with real input through XTest, and a pump that runs the event loop until a
// condition holds.
// The header includes no X header: X defines macros such as Button1 that clash with control names.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Geometry.h"
#include "ui/Platform.h"

struct _XDisplay;  // Xlib's Display

namespace ui::x11::testing {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

// What the window tells the window manager, read back from the X server.
struct WindowManagerHints {
  std::string name;     // WM_NAME
  std::string netName;  // _NET_WM_NAME
  std::string resName;  // WM_CLASS
  std::string resClass;
  bool hasMinSize = false, hasMaxSize = false;
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
  bool deleteWindowProtocol = false;  // WM_DELETE_WINDOW among WM_PROTOCOLS
  bool motifHints = false;            // _MOTIF_WM_HINTS present
  bool motifResize = true, motifMaximize = true, motifMinimize = false, motifClose = false;
  std::vector<Size> iconSizes;  // the sizes in _NET_WM_ICON, in order
};

class XSession {
 public:
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  WindowManagerHints ReadHints(NativeWindow& window);
  // X protocol errors the program's own connection has reported so far.
  static int ProgramProtocolErrors();

  // The colour of one pixel of the window's client area, as the X server has it.
  Color PixelAt(NativeWindow& window, int x, int y);
  // The pixels of an area of the window's client area, row by row.
  std::vector<Color> Pixels(NativeWindow& window, const Rect& area);
  // Where the window's client area lies on the screen.
  Point ScreenOrigin(NativeWindow& window);

  // Real input: the pointer moves to a point of the window's client area, buttons and keys.
  void MoveTo(NativeWindow& window, Point at);
  void ButtonDown(unsigned button = 1);
  void ButtonUp(unsigned button = 1);
  void Click(NativeWindow& window, Point at);
  void KeyDown(unsigned long keysym);
  void KeyUp(unsigned long keysym);
  void KeyTap(unsigned long keysym, bool shift = false);
  // Takes the window off the screen and puts it back, as minimizing and restoring it does.
  void Minimize(NativeWindow& window);
  void Restore(NativeWindow& window);
  // Takes the pointer for this connection, as another program or a window manager does; true
  // when the server grants it, which it does not while the program holds the pointer.
  bool GrabPointer();
  void UngrabPointer();
  // Gives the window the keyboard focus, as a window manager would on a click.
  void Focus(NativeWindow& window);
  // Gives the keyboard focus to another window (the root), as activating another program does.
  void FocusElsewhere();
  void Sync();

 private:
  ::_XDisplay* display_ = nullptr;
};

// Opens the X11 platform on the named display instead of $DISPLAY, as the program would open it
// with DISPLAY set so, whatever Wayland compositor there is: for a display behind a latency relay.
std::unique_ptr<Platform> OpenPlatformOn(const std::string& displayName);

// An application object of its own on the given platform, which stands in for the program's
// (ui::Application) while it lives, so that the forms created meanwhile use that platform. Its
// forms and connection are gone when it is: before a relay that they talk through.
class StandInApplication {
 public:
  explicit StandInApplication(std::unique_ptr<Platform> platform);
  ~StandInApplication();
  StandInApplication(const StandInApplication&) = delete;
  StandInApplication& operator=(const StandInApplication&) = delete;

  TApplication& operator*() { return application_; }
  TApplication* operator->() { return &application_; }

 private:
  TApplication* saved_;
  TApplication application_;
};

// Runs the application's event loop until done() holds or timeoutMs pass; returns done().
bool PumpUntil(TApplication& application, const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for a while so that everything pending is handled and painted.
void Settle(TApplication& application, int forMs = 100);

}  // namespace ui::x11::testing
