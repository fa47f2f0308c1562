// A window of the page: a canvas whose pixels are drawn in wasm memory and handed to the page a
// frame at a time, so painting never waits for the browser, and over it the mirror of its
// controls for screen readers. The canvas holds the client area in device pixels, its CSS box a
// whole number of CSS pixels that maps to whole device pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Platform.h"
#include "ui/web/WebCanvas.h"
#include "ui/web/aria/AriaMirror.h"

namespace ui::web {

class WebPlatform;

class WebWindow : public NativeWindow {
 public:
  // scale: the page's device pixels per CSS pixel, in 120ths. modal: a box over the page.
  WebWindow(WebPlatform& platform, const WindowSpec& request, int scale, bool modal);
  ~WebWindow() override;
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  int Id() const { return id_; }
  int Scale() const { return scale_; }
  // The page's density changed to scale (120ths): the canvas follows and the form is told.
  void FollowScale(int scale);

  void Show() override {}
  bool Visible() const override { return true; }
  Canvas& BeginPaint(const Rect& area) override;
  void EndPaint() override;
  void Flush() override {}
  void SetCursor(PointerShape shape) override;
  void CapturePointer(bool capture) override;
  int PixelsPerInch() const override;
  void ResizeClient(int width, int height) override;
  void WaitUntilOnScreen() override;
  bool FocusCuesVisible() const override { return focusCues_; }
  void ShowFocusCues() override { focusCues_ = true; }
  bool LetFocusLeave() override;
  // The page's window is mirrored for screen readers as ARIA elements; an error box is not.
  bool AccessibleListening() const override { return mirror_ != nullptr; }
  void PublishAccessible(const AccessibleUpdate& update) override;

 private:
  void Fit();
  void Damage(const Rect& area, bool now);

  WebPlatform& platform_;
  int id_ = -1;
  int clientWidth_ = 0, clientHeight_ = 0;
  int scale_;
  int width_ = 0, height_ = 0;  // the canvas's device pixels, at least the client area
  int cssWidth_ = 0, cssHeight_ = 0;
  std::vector<std::uint32_t> image_;
  WebCanvas canvas_;
  Rect painting_;
  bool focusCues_ = false;
  std::unique_ptr<AriaMirror> mirror_;
};

}  // namespace ui::web
