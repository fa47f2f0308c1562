// The connection to the X server shared by the platform, its windows and its fonts: the display,
// the screen's visual, the interned atoms and the map from X window ids to our windows.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <unordered_map>

namespace ui::x11 {

class X11Window;

struct Atoms {
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom netWmName;
  Atom netWmPid;
  Atom netWmWindowType;
  Atom netWmWindowTypeDialog;
  Atom utf8String;
  Atom motifWmHints;
};

// Closes the display when the last window, font or platform using it is gone, so the order in
// which the program destroys them does not matter.
class Connection {
 public:
  // Throws ui::PlatformError naming the display when it cannot be opened.
  static std::shared_ptr<Connection> Open();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* const display;
  const int screen;
  Visual* const visual;
  const Colormap colormap;
  const int depth;
  const Window root;
  const Atoms atoms;

  std::unordered_map<Window, X11Window*> windows;
  Window lastCreated = None;  // owner of the error box

  // Made on first use and freed with the connection.
  Cursor NoDropCursor();

 private:
  explicit Connection(Display* display);
  Cursor noDropCursor_ = None;
};

}  // namespace ui::x11
