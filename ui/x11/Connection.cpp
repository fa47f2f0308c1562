// Opens the display, installs the error handlers and interns the atoms the backend uses.
#include "ui/x11/Connection.h"

#include <X11/XKBlib.h>
#include <X11/Xft/Xft.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/Exception.h"
#include "ui/x11/DesktopDensity.h"
#include "ui/x11/ErrorHandlers.h"
#include "ui/x11/NoDropCursor.h"

namespace ui::x11 {
namespace {

Atoms InternAtoms(Display* display) {
  char* names[] = {
      const_cast<char*>("WM_PROTOCOLS"),         const_cast<char*>("WM_DELETE_WINDOW"),
      const_cast<char*>("_NET_WM_NAME"),         const_cast<char*>("_NET_WM_PID"),
      const_cast<char*>("_NET_WM_WINDOW_TYPE"),  const_cast<char*>("_NET_WM_WINDOW_TYPE_DIALOG"),
      const_cast<char*>("UTF8_STRING"),          const_cast<char*>("_MOTIF_WM_HINTS"),
      const_cast<char*>("_NET_WM_ICON"),         const_cast<char*>("_NET_WM_STATE"),
      const_cast<char*>("_NET_WM_STATE_HIDDEN"),
  };
  Atom atoms[sizeof names / sizeof names[0]];
  XInternAtoms(display, names, sizeof names / sizeof names[0], False, atoms);
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5],
          atoms[6], atoms[7], atoms[8], atoms[9], atoms[10]};
}

// Xft keeps closed fonts in a cache and frees them while the display closes, which leaves stale
// Render state behind under the old Display address; a later connection that gets the same
// address then sends requests with wrong opcodes. With no cache, fonts are freed when closed.
// The rest of the defaults are the ones Xft would take from the X resources.
void DisableClosedFontCache(Display* display, int screen) {
  FcPattern* defaults = FcPatternCreate();
  XftDefaultSubstitute(display, screen, defaults);
  FcPatternDel(defaults, XFT_MAX_UNREF_FONTS);
  FcPatternAddInteger(defaults, XFT_MAX_UNREF_FONTS, 0);
  XftDefaultSet(display, defaults);  // takes the pattern
}

// Never destroyed, so that connections closed during static destruction can still leave it.
std::vector<const Connection*>& OpenConnections() {
  static auto* connections = new std::vector<const Connection*>();
  return *connections;
}

std::string DisplayNameForMessage() {
  const char* name = std::getenv("DISPLAY");
  return name ? "\"" + std::string(name) + "\"" : "(DISPLAY is not set)";
}

}  // namespace

std::shared_ptr<Connection> Connection::Open() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw PlatformError("cannot open display " + DisplayNameForMessage());
  InstallErrorHandlers(DisplayNameForMessage());
  // Auto-repeat then sends presses only, and a press of a key already down is a repeat.
  XkbSetDetectableAutoRepeat(display, True, nullptr);
  DisableClosedFontCache(display, DefaultScreen(display));
  return std::shared_ptr<Connection>(new Connection(display));
}

Connection::Connection(Display* display)
    : display(display),
      screen(DefaultScreen(display)),
      visual(DefaultVisual(display, screen)),
      colormap(DefaultColormap(display, screen)),
      depth(DefaultDepth(display, screen)),
      root(RootWindow(display, screen)),
      atoms(InternAtoms(display)),
      // Xlib read the root window's resources while it connected: no round trip for them here.
      pixelsPerInch(PixelsPerInchFromResources(
          XResourceManagerString(display) ? XResourceManagerString(display) : "")) {
  // Desktops change the density by rewriting the root window's resources.
  XSelectInput(display, root, PropertyChangeMask);
  OpenConnections().push_back(this);
}

// The connection leaves the open ones after it closes, so that the errors that closing brings
// in are still judged by what it knows.
Connection::~Connection() {
  for (const auto& cursor : noDropCursors_) XFreeCursor(display, cursor.second);
  XCloseDisplay(display);
  auto& open = OpenConnections();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

const Connection* Connection::ForDisplay(Display* display) {
  for (const Connection* connection : OpenConnections())
    if (connection->display == display) return connection;
  return nullptr;
}

void Connection::FlushPaint() {
  if (!paintUnsent) return;
  paintUnsent = false;
  XFlush(display);
}

Cursor Connection::NoDropCursor(int size) {
  for (const auto& cursor : noDropCursors_)
    if (cursor.first == size) return cursor.second;
  noDropCursors_.emplace_back(size, CreateNoDropCursor(display, root, size));
  return noDropCursors_.back().second;
}

void Connection::ForgetFinishedRanges() {
  const unsigned long done = LastKnownRequestProcessed(display);
  expectedErrors_.erase(
      std::remove_if(expectedErrors_.begin(), expectedErrors_.end(),
                     [done](const ExpectedRange& range) { return range.last < done; }),
      expectedErrors_.end());
}

Connection::ExpectedErrors::ExpectedErrors(Connection& connection) : connection_(connection) {
  connection.ForgetFinishedRanges();
  connection.expectedErrors_.push_back({NextRequest(connection.display), ULONG_MAX, None});
}

// Closes the one range still open, whatever was added after it.
Connection::ExpectedErrors::~ExpectedErrors() {
  for (ExpectedRange& range : connection_.expectedErrors_)
    if (range.last == ULONG_MAX) range.last = NextRequest(connection_.display) - 1;
}

void Connection::DestroyedByOthers(Window window) {
  ForgetFinishedRanges();
  expectedErrors_.push_back({0, NextRequest(display) - 1, window});
}

bool Connection::ErrorExpected(const XErrorEvent& error) const {
  for (const ExpectedRange& range : expectedErrors_) {
    if (error.serial < range.first || error.serial > range.last) continue;
    if (range.resource == None) return true;
    if (error.resourceid == range.resource &&
        (error.error_code == BadWindow || error.error_code == BadDrawable))
      return true;
  }
  return false;
}

bool Connection::RereadPixelsPerInch() {
  const int now = ReadDesktopPixelsPerInch(display, root);
  if (now == pixelsPerInch) return false;
  pixelsPerInch = now;
  return true;
}

}  // namespace ui::x11
