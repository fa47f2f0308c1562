/*
 * Drives a program's windows from a second X connection and reads back what the server holds for
 * them. Click goes through MoveTo, which asks ScreenOrigin, and then through the button calls;
 * each input step ends in Sync, so the server has handled it before the next starts.
 * OpenPlatformOn and StandInApplication swap the display and the global Application for a time.
 * PumpUntil runs the program's own event loop, which has to turn before the program reacts to
 * input sent from here.
 */
#include "testing/x11/XSession.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "testing/x11/WindowPixels.h"
#include "ui/x11/X11Platform.h"

namespace ui::x11::testing {

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("tests cannot open the display");
}

XSession::~XSession() {
  XCloseDisplay(display_);
}

Color XSession::PixelAt(NativeWindow& window, int x, int y) {
  return Pixels(window, {x, y, 1, 1}).front();
}

std::vector<Color> XSession::Pixels(NativeWindow& window, const Rect& area) {
  std::vector<Color> pixels = ReadWindowPixels(display_, XWindowOf(window), area);
  if (pixels.empty()) throw std::runtime_error("cannot read the window's pixels");
  return pixels;
}

Point XSession::ScreenOrigin(NativeWindow& window) {
  int x = 0, y = 0;
  Window child;
  // Translating to the root window gives the true screen position even when a window manager has
  // put the window inside a frame.
  XTranslateCoordinates(display_, XWindowOf(window), DefaultRootWindow(display_), 0, 0, &x, &y,
                        &child);
  return {x, y};
}

void XSession::MoveTo(NativeWindow& window, Point at) {
  const Point origin = ScreenOrigin(window);
  // XTest takes screen coordinates: with the window's origin at (100, 50), the point (5, 7) is
  // sent as (105, 57).
  XTestFakeMotionEvent(display_, DefaultScreen(display_), origin.x + at.x, origin.y + at.y,
                       CurrentTime);
  Sync();
}

void XSession::ButtonDown(unsigned button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  Sync();
}

void XSession::ButtonUp(unsigned button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  Sync();
}

void XSession::Click(NativeWindow& window, Point at) {
  MoveTo(window, at);
  ButtonDown();
  ButtonUp();
}

void XSession::KeyDown(unsigned long keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), True, CurrentTime);
  Sync();
}

void XSession::KeyUp(unsigned long keysym) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), False, CurrentTime);
  Sync();
}

void XSession::KeyTap(unsigned long keysym, bool shift) {
  // Shift goes down first and comes up last, so the key is both pressed and released under it.
  if (shift) KeyDown(XK_Shift_L);
  KeyDown(keysym);
  KeyUp(keysym);
  if (shift) KeyUp(XK_Shift_L);
}

void XSession::Minimize(NativeWindow& window) {
  XUnmapWindow(display_, XWindowOf(window));
  Sync();
}

void XSession::Restore(NativeWindow& window) {
  XMapWindow(display_, XWindowOf(window));
  Sync();
}

bool XSession::GrabPointer() {
  // With owner_events False, button events go to this connection instead of the program while the
  // grab lasts.
  const int status = XGrabPointer(display_, DefaultRootWindow(display_), False,
                                  ButtonPressMask | ButtonReleaseMask, GrabModeAsync, GrabModeAsync,
                                  None, None, CurrentTime);
  Sync();
  return status == GrabSuccess;
}

void XSession::UngrabPointer() {
  XUngrabPointer(display_, CurrentTime);
  Sync();
}

void XSession::Focus(NativeWindow& window) {
  XSetInputFocus(display_, XWindowOf(window), RevertToParent, CurrentTime);
  Sync();
}

void XSession::FocusElsewhere() {
  XSetInputFocus(display_, DefaultRootWindow(display_), RevertToNone, CurrentTime);
  Sync();
}

void XSession::Sync() {
  // Waits until the server has handled every request sent so far; False keeps the events already
  // queued.
  XSync(display_, False);
}

int XSession::ProgramProtocolErrors() {
  return ProtocolErrorCount();
}

// Each property is read by itself, and a missing one leaves its fields at their defaults. What
// Xlib allocates is copied into hints and then freed.
WindowManagerHints XSession::ReadHints(NativeWindow& nativeWindow) {
  const Window window = XWindowOf(nativeWindow);
  WindowManagerHints hints;
  char* name = nullptr;
  if (XFetchName(display_, window, &name) && name != nullptr) {
    hints.name = name;
    XFree(name);
  }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024,
                         False, XInternAtom(display_, "UTF8_STRING", False), &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr) {
    hints.netName.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  XClassHint classHint{};
  if (XGetClassHint(display_, window, &classHint)) {
    hints.resName = classHint.res_name;
    hints.resClass = classHint.res_class;
    XFree(classHint.res_name);
    XFree(classHint.res_class);
  }
  XSizeHints size{};
  long supplied = 0;
  if (XGetWMNormalHints(display_, window, &size, &supplied)) {
    // The sizes below are copied either way; they mean something only where the matching flag is
    // true.
    hints.hasMinSize = size.flags & PMinSize;
    hints.hasMaxSize = size.flags & PMaxSize;
    hints.minWidth = size.min_width;
    hints.minHeight = size.min_height;
    hints.maxWidth = size.max_width;
    hints.maxHeight = size.max_height;
  }
  Atom* protocols = nullptr;
  int protocolCount = 0;
  if (XGetWMProtocols(display_, window, &protocols, &protocolCount)) {
    const Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    for (int i = 0; i < protocolCount; ++i)
      hints.deleteWindowProtocol |= protocols[i] == deleteWindow;
    XFree(protocols);
  }
  const Atom motif = XInternAtom(display_, "_MOTIF_WM_HINTS", False);
  if (XGetWindowProperty(display_, window, motif, 0, 5, False, motif, &type, &format, &count,
                         &remaining, &data) == Success &&
      data != nullptr) {
    if (count >= 1) {
      // Flags, then functions: 1 all, 2 resize, 4 move, 8 minimize, 16 maximize, 32 close.
      const long* words = reinterpret_cast<const long*>(data);
      // For example, 46 is 2 + 4 + 8 + 32: resize, minimize and close are on, maximize is off.
      const long functions = words[1];
      hints.motifHints = (words[0] & 1) != 0;
      hints.motifResize = functions & 2;
      hints.motifMinimize = functions & 8;
      hints.motifMaximize = functions & 16;
      hints.motifClose = functions & 32;
    }
    XFree(data);
  }
  data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_ICON", False), 0, 1 << 16,
                         False, XA_CARDINAL, &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr) {
    const long* items = reinterpret_cast<const long*>(data);
    // An icon is its width, its height and one item per pixel: a 16 by 16 icon fills items 0 to
    // 257, so the next starts at 258.
    for (unsigned long at = 0; at + 2 <= count;) {
      const Size size{static_cast<int>(items[at]), static_cast<int>(items[at + 1])};
      hints.iconSizes.push_back(size);
      at += 2 + static_cast<unsigned long>(size.width) * static_cast<unsigned long>(size.height);
    }
    XFree(data);
  }
  return hints;
}

namespace {

// Sets DISPLAY for as long as it lives, then puts back what was there.
class DisplayVariable {
 public:
  explicit DisplayVariable(const std::string& name) {
    // Copied, since the setenv below may invalidate the string that getenv returned.
    if (const char* current = std::getenv("DISPLAY")) saved_ = current;
    setenv("DISPLAY", name.c_str(), 1);
  }
  ~DisplayVariable() {
    saved_.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", saved_.c_str(), 1);
  }
  DisplayVariable(const DisplayVariable&) = delete;
  DisplayVariable& operator=(const DisplayVariable&) = delete;

 private:
  std::string saved_;
};

}  // namespace

std::unique_ptr<Platform> OpenPlatformOn(const std::string& displayName) {
  // Lives until the platform has been opened, so DISPLAY is changed only for that long.
  const DisplayVariable display(displayName);
  return x11::OpenX11Platform();
}

StandInApplication::StandInApplication(std::unique_ptr<Platform> platform) : saved_(Application) {
  application_.Initialize(std::move(platform));
  Application = &application_;
}

StandInApplication::~StandInApplication() {
  // Runs before application_ is destroyed, so the global no longer points to it while it goes.
  Application = saved_;
}

bool PumpUntil(TApplication& application, const std::function<bool()>& done, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    // A last check, for a condition that came true just at the deadline. With a timeout of 0,
    // done() is asked but no message is handled.
    if (std::chrono::steady_clock::now() >= deadline) return done();
    application.HandleMessage(10);
  }
  return true;
}

void Settle(TApplication& application, int forMs) {
  // The condition never holds, so the pump runs for the whole time even when nothing is pending.
  PumpUntil(
      application, [] { return false; }, forMs);
}

}  // namespace ui::x11::testing
