// A top-level X window with a back buffer pixmap that follows its client size.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "ui/Platform.h"
#include "ui/atspi/AtspiBridge.h"
#include "ui/x11/Connection.h"
#include "ui/x11/X11Canvas.h"

namespace ui::x11 {

class X11Window : public NativeWindow {
 public:
  X11Window(std::shared_ptr<Connection> connection, const WindowSpec& request);
  ~X11Window() override;
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  void Show() override;
  // Mapped, and not marked hidden by a window manager that keeps minimized windows mapped.
  bool Visible() const override { return mapped_ && !hidden_; }
  X11Canvas& BeginPaint(const Rect& area) override;
  void EndPaint() override;
  void Flush() override;
  void SetCursor(PointerShape shape) override;
  void CapturePointer(bool capture) override;
  int PixelsPerInch() const override { return connection_->pixelsPerInch; }
  void ResizeClient(int width, int height) override;
  void WaitUntilOnScreen() override;
  bool FocusCuesVisible() const override { return focusCues_; }
  void ShowFocusCues() override { focusCues_ = true; }
  bool AccessibleListening() const override;
  void PublishAccessible(const AccessibleUpdate& update) override;
  // Publishes the window's snapshots through the platform's screen-reader bridge.
  void AttachAccessibility(std::shared_ptr<atspi::Bridge> bridge);
  // The window was moved or resized (ConfigureNotify).
  void Configured();

  Window Id() const { return window_; }
  Display* XDisplay() const { return connection_->display; }
  void SetMapped(bool mapped) { mapped_ = mapped; }
  // Reads whether the window manager marks the window hidden (minimized) in _NET_WM_STATE;
  // true when that changed.
  bool ReadHiddenState();
  // Makes the back buffer as large as the client area, which the window manager or a resize
  // has changed, keeping what it holds.
  void FollowClientSize(int width, int height);
  // Whether an event tells that the server ended the window's pointer grab, which it does when
  // the window stops being viewable or another client's grab takes over. Forgets the grab then.
  bool GrabBrokenBy(const XEvent& xevent);
  // Another client destroyed the X window: no request may name it any more.
  void SetDestroyed();
  bool Destroyed() const { return destroyed_; }

 private:
  std::shared_ptr<Connection> connection_;
  WindowSpec request_;  // the size hints are written from it again on a resize
  Rect client_;
  Window window_;
  Pixmap backBuffer_;
  GC copyGc_;
  std::unique_ptr<X11Canvas> canvas_;
  Rect paintArea_;
  bool mapped_ = false;
  bool hidden_ = false;     // _NET_WM_STATE_HIDDEN: minimized, though maybe still mapped
  bool grabbed_ = false;    // the window holds the pointer grab it asked for
  bool focusCues_ = false;  // hidden until the keyboard is used
  Point ScreenOrigin() const;
  std::shared_ptr<atspi::Bridge> accessibility_;
  int accessibilitySlot_ = -1;
  bool destroyed_ = false;
};

}  // namespace ui::x11
