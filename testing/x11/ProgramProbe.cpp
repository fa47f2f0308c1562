/*
 * Watches and drives another program's windows from outside, over an X connection of its own.
 * Callers find a window by title, then read its pixels, click in it, ask it to close or destroy
 * it. Methods that touch such a window set an error trap first, so a window that vanishes shows up
 * as a failed call and not as the end of the process. Pixel reads ask for the window's map state
 * before they fetch an image.
 */
#include "testing/x11/ProgramProbe.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "testing/x11/WindowPixels.h"

namespace ui::x11::testing {

namespace {

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

// The watched window may vanish at any time: errors about it are expected while a trap is set,
// and the process's own error handler is back in place once it ends.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    // Lets errors of earlier requests arrive while the previous handler is still in place.
    XSync(display_, False);
    previous_ = XSetErrorHandler(IgnoreErrors);
  }
  ~ErrorTrap() {
    // Errors arrive late, so the server must answer for the trapped requests before the old
    // handler returns. It also means that a method's requests have been handled when its trap
    // ends.
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }

 private:
  Display* display_;
  XErrorHandler previous_;
};

}  // namespace

ProgramProbe::ProgramProbe(const std::string& displayName)
    : display_(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str())) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the display");
}

ProgramProbe::~ProgramProbe() {
  XCloseDisplay(display_);
}

// Compares the titles of the root window's direct children only, from the bottom of the stacking
// order up, and returns the first exact match or 0.
Window ProgramProbe::FindWindow(const std::string& title) {
  ErrorTrap trap(display_);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display_, children[i], &name) && name != nullptr) {
      if (title == name) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

Window ProgramProbe::WaitForPaintedWindow(const std::string& title, Color background,
                                          int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (const Window window = FindWindow(title)) {
      Color color;
      // The window can exist before it has painted, so it counts only once the pixel at (2, 2) has
      // the background colour. Until then both steps are repeated about every 200 microseconds.
      if (PixelAt(window, 2, 2, color) && color == background) return window;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return 0;
}

bool ProgramProbe::ScreenOrigin(Window window, Point& origin) {
  ErrorTrap trap(display_);
  Window child = 0;
  // Translates the window's own (0, 0) to root coordinates; origin is meaningful only when the
  // result is true.
  return XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &origin.x,
                               &origin.y, &child);
}

bool ProgramProbe::PixelAt(Window window, int x, int y, Color& color) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  // Reading an image of a window that is not viewable is an X error. Viewable means that the
  // window and all its ancestors are mapped.
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
    return false;
  XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // Takes the pixel as 0xRRGGBB: 0xA6CAF0 becomes (166, 202, 240).
  color = {static_cast<std::uint8_t>((pixel >> 16) & 0xFF),
           static_cast<std::uint8_t>((pixel >> 8) & 0xFF), static_cast<std::uint8_t>(pixel & 0xFF)};
  return true;
}

// Gives the server's raw values, row by row and without masking. The area is not clipped, so one
// that reaches outside the window fails; values is left as it was on failure.
bool ProgramProbe::PixelValues(Window window, const Rect& area,
                               std::vector<unsigned long>& values) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
    return false;
  XImage* image =
      XGetImage(display_, window, area.left, area.top, static_cast<unsigned>(area.width),
                static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  values.clear();
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) values.push_back(XGetPixel(image, x, y));
  XDestroyImage(image);
  return true;
}

// Returns -1 when the pixels can't be read, so that 0 always means that the whole area has the
// colour.
int ProgramProbe::PixelsOtherThan(Window window, const Rect& area, Color color) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
    return -1;
  XImage* image =
      XGetImage(display_, window, area.left, area.top, static_cast<unsigned>(area.width),
                static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  const unsigned long wanted =
      (static_cast<unsigned long>(color.r) << 16) | (color.g << 8) | color.b;
  int count = 0;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) count += (XGetPixel(image, x, y) & 0xFFFFFF) != wanted;
  XDestroyImage(image);
  return count;
}

std::vector<Color> ProgramProbe::Capture(Window window, const Rect& area) {
  ErrorTrap trap(display_);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable)
    return {};
  // The area is cut to the window's current size, so the result can hold fewer pixels and shorter
  // rows than area asks for.
  const Rect visible = area.Intersect({0, 0, attributes.width, attributes.height});
  return ReadWindowPixels(display_, window, visible);
}

void ProgramProbe::Click(Window window, Point at) {
  ErrorTrap trap(display_);
  int x = 0, y = 0;
  Window child = 0;
  // The point is relative to the window, but XTest moves the pointer in root coordinates.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), at.x, at.y, &x, &y, &child);
  // XTest events pass through the server as if a device had made them, so they move the real
  // pointer and reach whatever window lies on top at that point.
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

// Sends the message a window manager sends for a click on the close box. It is a request: the
// program decides what to do with it. No trap is set here, so a caller whose window may vanish
// sets one, as Close does.
void SendCloseRequest(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window, whatever events
  // it has selected.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

void ProgramProbe::Close(Window window) {
  ErrorTrap trap(display_);
  SendCloseRequest(display_, window);
}

void ProgramProbe::Destroy(Window window) {
  ErrorTrap trap(display_);
  // Unlike Close this does not ask: the server removes the window at once, and its program only
  // hears of it afterwards.
  XDestroyWindow(display_, window);
}

void ProgramProbe::SendStructureEvent(Window window, XEvent event) {
  ErrorTrap trap(display_);
  // event is a copy, so the caller's own stays unchanged. The mask delivers it to clients that
  // selected structure events on the window.
  event.xany.window = window;
  XSendEvent(display_, window, False, StructureNotifyMask, &event);
}

}  // namespace ui::x11::testing
