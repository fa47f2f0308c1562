// A top-level X window with a back buffer pixmap that follows its client size.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "ui/Platform.h"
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
  bool Visible() const override { return mapped_; }
  X11Canvas& BeginPaint(const Rect& area) override;
  void EndPaint() override;
  void SetCursor(PointerShape shape) override;
  void CapturePointer(bool capture) override;
  int PixelsPerInch() const override { return connection_->pixelsPerInch; }
  void ResizeClient(int width, int height) override;
  void WaitUntilOnScreen() override;

  Window Id() const { return window_; }
  Display* XDisplay() const { return connection_->display; }
  void SetMapped(bool mapped) { mapped_ = mapped; }
  // Makes the back buffer as large as the client area, which the window manager or a resize
  // has changed, keeping what it holds.
  void FollowClientSize(int width, int height);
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
  bool destroyed_ = false;
};

}  // namespace ui::x11
