// The connection to the X server shared by the platform, its windows and its fonts: the display,
// the screen's visual, the interned atoms, the map from X window ids to our windows and the
// desktop's pixel density.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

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
  Atom netWmIcon;
  Atom netWmState;
  Atom netWmStateHidden;
};

// Closes the display when the last window, font or platform using it is gone, so the order in
// which the program destroys them does not matter.
class Connection {
 public:
  // Throws ui::PlatformError naming the display when it cannot be opened.
  static std::shared_ptr<Connection> Open();
  ~Connection();
  // The open connection on display, or nullptr: for the error handlers, which get only the display.
  static const Connection* ForDisplay(Display* display);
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

  // Drawing of the windows that waits in Xlib's output buffer. It goes to the server with
  // FlushPaint, or with the flush that Xlib makes before it waits for anything (an event, a
  // reply); a window marks it in EndPaint instead of flushing there.
  bool paintUnsent = false;
  // Hands the buffered requests to the server in one write when drawing is among them.
  void FlushPaint();

  // Made on first use for each size in pixels, and freed with the connection.
  Cursor NoDropCursor(int size);

  // While one lives, the requests made may fail through another client's doing, as the answer
  // to a clipboard request does when its requestor has gone: their errors are expected and not
  // reported, also when they arrive later.
  class ExpectedErrors {
   public:
    explicit ExpectedErrors(Connection& connection);
    ~ExpectedErrors();
    ExpectedErrors(const ExpectedErrors&) = delete;
    ExpectedErrors& operator=(const ExpectedErrors&) = delete;

   private:
    Connection& connection_;
  };
  // A window that another client destroyed: the errors its id brings for the requests sent
  // until now, which were on their way when it went, are expected (those sent later are not).
  void DestroyedByOthers(Window window);
  bool ErrorExpected(const XErrorEvent& error) const;

  // The desktop's density (Xft.dpi), as last read.
  int pixelsPerInch;
  // Reads the density again, after the root window's resources changed; true when it differs.
  bool RereadPixelsPerInch();

 private:
  explicit Connection(Display* display);
  std::vector<std::pair<int, Cursor>> noDropCursors_;
  struct ExpectedRange {
    unsigned long first, last;  // serials
    XID resource;               // the only resource whose errors are expected, or None: any
  };
  // Drops the ranges the server has finished with, which can bring no more errors.
  void ForgetFinishedRanges();
  std::vector<ExpectedRange> expectedErrors_;
};

}  // namespace ui::x11
