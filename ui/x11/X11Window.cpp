// Creates the window and its back buffer, paints through the buffer and copies the painted area
// to the screen, and keeps the X-window-to-window map of the connection up to date.
#include "ui/x11/X11Window.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <utility>

#include "ui/Density.h"
#include "ui/x11/WindowProperties.h"

namespace ui::x11 {
namespace {

// Crossing events tell when another client's grab takes the pointer away.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask |
                            EnterWindowMask | LeaveWindowMask | PropertyChangeMask;
constexpr int kNoDropCursorSize = 16;  // as designed, at 96 pixels per inch

}  // namespace

X11Window::X11Window(std::shared_ptr<Connection> connection, const WindowSpec& request)
    : connection_(std::move(connection)),
      request_(request),
      client_{0, 0, request.bounds.width, request.bounds.height} {
  Display* display = connection_->display;
  XSetWindowAttributes attributes{};
  // No background: the server does not clear exposed areas, the back buffer covers them.
  attributes.background_pixmap = None;
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = kEventMask;
  window_ =
      XCreateWindow(display, connection_->root, request.bounds.left, request.bounds.top,
                    request.bounds.width, request.bounds.height, 0, connection_->depth, InputOutput,
                    connection_->visual, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
  SetWindowProperties(*connection_, window_, request);

  backBuffer_ = XCreatePixmap(display, window_, request.bounds.width, request.bounds.height,
                              connection_->depth);
  XGCValues values{};
  values.graphics_exposures = False;
  copyGc_ = XCreateGC(display, window_, GCGraphicsExposures, &values);
  canvas_ = std::make_unique<X11Canvas>(*connection_, backBuffer_);
  // Until the program paints, the window shows white rather than the pixmap's undefined content.
  canvas_->Begin(client_);
  canvas_->FillRect(client_, colors::Window);

  connection_->windows[window_] = this;
}

X11Window::~X11Window() {
  if (accessibility_ != nullptr) accessibility_->RemoveWindow(accessibilitySlot_);
  Display* display = connection_->display;
  connection_->windows.erase(window_);
  if (connection_->lastCreated == window_) connection_->lastCreated = None;
  canvas_.reset();
  XFreeGC(display, copyGc_);
  XFreePixmap(display, backBuffer_);
  if (!destroyed_) XDestroyWindow(display, window_);
  XFlush(display);
}

bool X11Window::ReadHiddenState() {
  if (destroyed_) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool hidden = false;
  if (XGetWindowProperty(connection_->display, window_, connection_->atoms.netWmState, 0, 64, False,
                         XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* states = reinterpret_cast<const Atom*>(data);
    hidden =
        std::find(states, states + count, connection_->atoms.netWmStateHidden) != states + count;
  }
  if (data != nullptr) XFree(data);
  const bool changed = hidden != hidden_;
  hidden_ = hidden;
  return changed;
}

void X11Window::SetDestroyed() {
  destroyed_ = true;
  mapped_ = false;
  // The paints and other requests already sent to the window fail: they are part of its end.
  connection_->DestroyedByOthers(window_);
  if (connection_->lastCreated == window_) connection_->lastCreated = None;
}

void X11Window::Show() {
  if (destroyed_) return;
  XMapRaised(connection_->display, window_);
  XFlush(connection_->display);
}

X11Canvas& X11Window::BeginPaint(const Rect& area) {
  paintArea_ = area.Intersect(client_);
  canvas_->Begin(paintArea_);
  return *canvas_;
}

void X11Window::EndPaint() {
  Display* display = connection_->display;
  if (!paintArea_.Empty() && !destroyed_) {
    XCopyArea(display, backBuffer_, window_, copyGc_, paintArea_.left, paintArea_.top,
              paintArea_.width, paintArea_.height, paintArea_.left, paintArea_.top);
  }
  paintArea_ = {};
  // No flush: several paints of one step go out together, with Flush or before the next wait.
  connection_->paintUnsent = true;
}

void X11Window::Flush() {
  connection_->FlushPaint();
}

void X11Window::ResizeClient(int width, int height) {
  if (destroyed_ || (width == client_.width && height == client_.height)) return;
  request_.bounds.width = width;
  request_.bounds.height = height;
  // A window manager holds a fixed-size window to its hints, so they change first.
  SetSizeHints(connection_->display, window_, request_);
  XResizeWindow(connection_->display, window_, width, height);
  FollowClientSize(width, height);
  XFlush(connection_->display);
}

void X11Window::FollowClientSize(int width, int height) {
  Display* display = connection_->display;
  // A pixmap needs a size of at least one pixel, and the server may refuse memory for one far
  // beyond the screen; what lies outside the screen is never seen, so the buffer stops there
  // unless the program itself asked for more.
  width = std::clamp(width, 1,
                     std::max(DisplayWidth(display, connection_->screen), request_.bounds.width));
  height = std::clamp(
      height, 1, std::max(DisplayHeight(display, connection_->screen), request_.bounds.height));
  if (width == client_.width && height == client_.height) return;
  const Pixmap resized = XCreatePixmap(display, window_, width, height, connection_->depth);
  XCopyArea(display, backBuffer_, resized, copyGc_, 0, 0, std::min(width, client_.width),
            std::min(height, client_.height), 0, 0);
  XFreePixmap(display, backBuffer_);
  backBuffer_ = resized;
  canvas_->Retarget(backBuffer_);
  client_ = {0, 0, width, height};
}

void X11Window::SetCursor(PointerShape shape) {
  if (destroyed_) return;
  if (shape == PointerShape::NoDrop) {
    const int size = ScaleToDensity(kNoDropCursorSize, connection_->pixelsPerInch);
    XDefineCursor(connection_->display, window_, connection_->NoDropCursor(size));
  } else {
    XUndefineCursor(connection_->display, window_);
  }
  XFlush(connection_->display);
}

// The server grabs the pointer for the window on its own from a button press in it until the
// last button is released (the implicit grab), so pointer events keep coming here while a
// button is held, wherever the pointer goes. That is the capture the library asks for; an
// explicit grab would only add a round trip to every press. The window remembers that it
// holds one, to tell when the server ends it early.
void X11Window::CapturePointer(bool capture) {
  grabbed_ = capture;
}

// The reply to a sync comes once the server has carried out every request sent before it.
void X11Window::WaitUntilOnScreen() {
  XSync(connection_->display, False);
  connection_->paintUnsent = false;
}

bool X11Window::GrabBrokenBy(const XEvent& xevent) {
  if (!grabbed_) return false;
  bool broken = false;
  switch (xevent.type) {
    case UnmapNotify:
      broken = true;
      break;
    case EnterNotify:
    case LeaveNotify: {
      // Events come in order: a grab crossing after the press that started the grab, and
      // before its release, means another grab took over or the server ended this one.
      const XCrossingEvent& crossing = xevent.xcrossing;
      broken = crossing.mode == NotifyGrab || crossing.mode == NotifyUngrab;
      break;
    }
    default:
      break;
  }
  if (broken) grabbed_ = false;
  return broken;
}

void X11Window::AttachAccessibility(std::shared_ptr<atspi::Bridge> bridge) {
  accessibility_ = std::move(bridge);
  accessibilitySlot_ = accessibility_->AddWindow(this);
}

bool X11Window::AccessibleListening() const {
  return accessibility_ != nullptr && accessibility_->Listening();
}

Point X11Window::ScreenOrigin() const {
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(connection_->display, window_, connection_->root, 0, 0, &x, &y, &child);
  return {x, y};
}

// Screen coordinates need the client area's place on the screen: a round trip, made only while
// a screen reader listens, when something changed or the window moved.
void X11Window::PublishAccessible(const AccessibleUpdate& update) {
  if (accessibility_ != nullptr)
    accessibility_->Publish(accessibilitySlot_, update, ScreenOrigin());
}

void X11Window::Configured() {
  if (AccessibleListening()) accessibility_->MoveWindow(accessibilitySlot_, ScreenOrigin());
}

}  // namespace ui::x11
