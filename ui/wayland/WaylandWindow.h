// A toplevel Wayland surface of a fixed size, drawn in software: painting goes into an image in
// memory, and the latest image is copied into a free shared-memory buffer and committed when the
// compositor's frame callback says it wants a frame, so painting never waits for the compositor.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Platform.h"
#include "ui/wayland/PixelCanvas.h"
#include "ui/wayland/ShmBuffers.h"
#include "ui/wayland/SurfaceScale.h"

struct wp_fractional_scale_v1;
struct wp_viewport;

namespace ui::atspi {
class Bridge;
}

namespace ui::wayland {

class Toplevel;
class WaylandConnection;

class WaylandWindow : public NativeWindow {
 public:
  WaylandWindow(WaylandConnection& connection, const WindowSpec& request);
  ~WaylandWindow() override;
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  void Show() override;
  bool Visible() const override { return configured_; }
  Canvas& BeginPaint(const Rect& area) override;
  void EndPaint() override;
  void Flush() override;
  void SetCursor(PointerShape shape) override;
  // The compositor keeps the pointer with the window while a button is held.
  void CapturePointer(bool) override {}
  int PixelsPerInch() const override { return DotsPerInchAt(scale_); }
  void ResizeClient(int width, int height) override;
  void WaitUntilOnScreen() override;
  bool FocusCuesVisible() const override { return focusCues_; }
  void ShowFocusCues() override { focusCues_ = true; }
  bool AccessibleListening() const override;
  void PublishAccessible(const AccessibleUpdate& update) override;
  void AttachAccessibility(std::shared_ptr<atspi::Bridge> bridge);

  // Makes the window a child of parent (a dialog of it), which the compositor keeps above it.
  void SetParent(const WaylandWindow& parent);

  // Buffer pixels per surface unit, in 120ths: input positions are multiplied by it.
  int Scale() const { return scale_; }
  // Commits the latest image when the compositor is ready for it and a buffer is free.
  void Present();

  // The compositor's requests and answers.
  void Configured();
  // The window's own title bar changed: it shows with the window's next frame.
  void CommitDecorations();
  void FrameDone();
  void EnteredOutput(wl_output* output);
  void LeftOutput(wl_output* output);
  void OutputChanged(wl_output* output);
  void PreferredScale(int scale);
  void CloseRequested();

 private:
  void Commit(ShmBuffer& buffer);
  bool DensityChangeQueued() const;
  void FollowScale();
  void FitSurface();
  void ExposeAll();

  WaylandConnection& connection_;
  WindowSpec request_;
  wl_surface* surface_ = nullptr;
  std::unique_ptr<Toplevel> toplevel_;
  // Where the compositor scales by fractions: the scale it asks for, and the viewport that shows
  // the buffer at its logical size.
  wp_fractional_scale_v1* fractionalScale_ = nullptr;
  wp_viewport* viewport_ = nullptr;
  int preferredScale_ = 0;                  // in 120ths; 0 until the compositor has said
  wl_callback* frame_ = nullptr;            // asked for and not yet done
  int clientWidth_ = 0, clientHeight_ = 0;  // the client area the form asks for, in pixels
  int scale_ = kScaleUnit;                  // in 120ths
  SurfaceSize size_;                        // the surface that holds the client area at scale_
  int width_ = 0, height_ = 0;              // the image and buffers: size_'s pixels
  std::vector<std::uint32_t> image_;
  PixelCanvas canvas_;
  std::unique_ptr<ShmBuffers> buffers_;
  std::vector<wl_output*> outputs_;  // the outputs the surface is on
  bool configured_ = false;
  bool dirty_ = false;  // the image holds what no committed buffer shows
  bool focusCues_ = false;
  std::shared_ptr<atspi::Bridge> accessibility_;
  int accessibilitySlot_ = -1;
};

}  // namespace ui::wayland
