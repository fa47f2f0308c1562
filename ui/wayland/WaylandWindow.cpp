// The surface is a toplevel of a fixed size with its title bar (Toplevel). A scale change
// reaches the form as a new density,
// which resizes the client area to match. Where the compositor scales by fractions, the buffer is
// drawn at its preferred scale and shown through a viewport at the logical size; elsewhere at the
// integer scale of the outputs the surface is on.
#include "ui/wayland/WaylandWindow.h"

#include <algorithm>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "ui/atspi/AtspiBridge.h"
#include "ui/wayland/Seat.h"
#include "ui/wayland/Toplevel.h"
#include "ui/wayland/WaylandConnection.h"
#include "viewporter-client-protocol.h"

namespace ui::wayland {
namespace {

WaylandWindow& WindowOf(void* data) {
  return *static_cast<WaylandWindow*>(data);
}

const wl_surface_listener kSurfaceListener = {
    [](void* d, wl_surface*, wl_output* output) { WindowOf(d).EnteredOutput(output); },
    [](void* d, wl_surface*, wl_output* output) { WindowOf(d).LeftOutput(output); },
};

const wp_fractional_scale_v1_listener kFractionalScaleListener = {
    [](void* d, wp_fractional_scale_v1*, std::uint32_t scale) {
      WindowOf(d).PreferredScale(static_cast<int>(scale));
    },
};

const wl_callback_listener kFrameListener = {
    [](void* d, wl_callback*, std::uint32_t) { WindowOf(d).FrameDone(); },
};

}  // namespace

WaylandWindow::WaylandWindow(WaylandConnection& connection, const WindowSpec& request)
    : connection_(connection),
      request_(request),
      clientWidth_(std::max(1, request.bounds.width)),
      clientHeight_(std::max(1, request.bounds.height)),
      scale_(kScaleUnit * connection.LargestScale()),
      canvas_(image_, width_) {
  surface_ = wl_compositor_create_surface(connection_.compositor);
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  if (connection_.FractionalScaling()) {
    viewport_ = wp_viewporter_get_viewport(connection_.viewporter, surface_);
    fractionalScale_ =
        wp_fractional_scale_manager_v1_get_fractional_scale(connection_.fractionalScales, surface_);
    wp_fractional_scale_v1_add_listener(fractionalScale_, &kFractionalScaleListener, this);
  }
  toplevel_ = std::make_unique<Toplevel>(
      connection_, surface_, *this,
      ToplevelNames{request.title, request.appId.empty() ? request.className : request.appId});
  FitSurface();
  connection_.windows[surface_] = this;
}

WaylandWindow::~WaylandWindow() {
  if (connection_.lastCreated == this) connection_.lastCreated = nullptr;
  if (accessibility_ != nullptr) accessibility_->RemoveWindow(accessibilitySlot_);
  if (connection_.seat != nullptr) connection_.seat->Forget(this);
  connection_.windows.erase(surface_);
  auto& events = connection_.events;
  events.erase(std::remove_if(events.begin(), events.end(),
                              [this](const Event& e) { return e.window == this; }),
               events.end());
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  toplevel_.reset();
  if (fractionalScale_ != nullptr) wp_fractional_scale_v1_destroy(fractionalScale_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  buffers_.reset();
  wl_surface_destroy(surface_);
  connection_.Flush();
}

// The surface takes the smallest whole logical size that holds the client area and maps to
// whole screen pixels, so that each pixel drawn is one on the screen, unblurred; what lies beyond
// the client area is exposed for the form to paint in its own colour.
void WaylandWindow::FitSurface() {
  const SurfaceSize size = FitToScale(clientWidth_, clientHeight_, scale_);
  const bool changed =
      size.pixelWidth != size_.pixelWidth || size.pixelHeight != size_.pixelHeight ||
      size.logicalWidth != size_.logicalWidth || size.logicalHeight != size_.logicalHeight;
  if (changed) toplevel_->SetContentSize(size, scale_);
  size_ = size;
  if (size.pixelWidth != width_ || size.pixelHeight != height_) {
    pixelcanvas::ResizeImage(image_, width_, height_, size.pixelWidth, size.pixelHeight);
    width_ = size.pixelWidth;
    height_ = size.pixelHeight;
    buffers_ = std::make_unique<ShmBuffers>(connection_.shm, width_, height_);
  }
  if (changed) ExposeAll();
}

// Before the first configure there is nothing to expose: the configure exposes everything.
void WaylandWindow::ExposeAll() {
  if (!configured_) return;
  Event event;
  event.type = Event::Type::AreaExposed;
  event.window = this;
  event.area = {0, 0, width_, height_};
  connection_.events.push_back(event);
}

void WaylandWindow::SetParent(const WaylandWindow& parent) {
  toplevel_->SetParent(*parent.toplevel_);
}

// The first commit has no buffer: the compositor answers it with the configure that lets the
// window show.
void WaylandWindow::Show() {
  if (configured_) return;
  toplevel_->Map();
  while (!configured_) connection_.Roundtrip();
}

// A later configure (the window activated or not) may have redrawn the title bar.
void WaylandWindow::Configured() {
  if (configured_) return CommitDecorations();
  configured_ = true;
  dirty_ = true;
  ExposeAll();
}

Canvas& WaylandWindow::BeginPaint(const Rect& area) {
  canvas_.Begin(area);
  return canvas_;
}

void WaylandWindow::EndPaint() {
  dirty_ = true;
  Present();
}

// Outside the event loop (a run), the compositor's frame callbacks and buffer releases are
// taken here, so that the screen follows the run a frame at a time without waiting for it.
void WaylandWindow::Flush() {
  connection_.DispatchArrived();
  Present();
  connection_.Flush();
}

// The title bar's subsurface is synchronized: it shows with the window's next frame, which waits,
// as the content does, for the compositor and for a queued density change.
void WaylandWindow::CommitDecorations() {
  dirty_ = true;
  Present();
}

// An image of the layout that a queued density change is about to replace is not shown: the
// window would show the old layout at the new scale for a frame (at start-up too, where the
// compositor tells its scale only once the window is configured).
void WaylandWindow::Present() {
  if (!configured_ || !dirty_ || frame_ != nullptr || DensityChangeQueued()) return;
  if (ShmBuffer* buffer = buffers_->Free()) Commit(*buffer);
}

bool WaylandWindow::DensityChangeQueued() const {
  const auto& events = connection_.events;
  return std::any_of(events.begin(), events.end(), [this](const Event& e) {
    return e.window == this && e.type == Event::Type::DensityChanged;
  });
}

void WaylandWindow::Commit(ShmBuffer& buffer) {
  std::memcpy(buffer.pixels, image_.data(), image_.size() * sizeof image_[0]);
  // The scale goes with the buffer drawn for it: the viewport's logical size, or the buffer
  // scale where the compositor scales by whole numbers only.
  if (viewport_ != nullptr) {
    wp_viewport_set_destination(viewport_, size_.logicalWidth, size_.logicalHeight);
  } else {
    wl_surface_set_buffer_scale(surface_, scale_ / kScaleUnit);
  }
  wl_surface_attach(surface_, buffer.buffer, 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, width_, height_);
  if (frame_ == nullptr) {
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &kFrameListener, this);
  }
  toplevel_->BeforeCommit();
  wl_surface_commit(surface_);
  buffer.busy = true;
  dirty_ = false;
}

void WaylandWindow::FrameDone() {
  wl_callback_destroy(frame_);
  frame_ = nullptr;
  Present();
}

// The latest image goes out now, without waiting for a frame, and the round trip returns once
// the compositor has taken it.
void WaylandWindow::WaitUntilOnScreen() {
  while (configured_ && dirty_) {
    if (ShmBuffer* buffer = buffers_->Free()) {
      Commit(*buffer);
    } else {
      connection_.Roundtrip();  // a buffer comes back when the compositor is done with it
    }
  }
  connection_.Roundtrip();
}

void WaylandWindow::SetCursor(PointerShape shape) {
  if (connection_.seat != nullptr) connection_.seat->SetCursor(this, shape);
}

void WaylandWindow::ResizeClient(int width, int height) {
  clientWidth_ = std::max(1, width);
  clientHeight_ = std::max(1, height);
  FitSurface();
}

void WaylandWindow::EnteredOutput(wl_output* output) {
  outputs_.push_back(output);
  FollowScale();
}

void WaylandWindow::LeftOutput(wl_output* output) {
  outputs_.erase(std::remove(outputs_.begin(), outputs_.end(), output), outputs_.end());
  FollowScale();
}

void WaylandWindow::OutputChanged(wl_output* output) {
  if (std::find(outputs_.begin(), outputs_.end(), output) != outputs_.end()) FollowScale();
}

void WaylandWindow::PreferredScale(int scale) {
  preferredScale_ = std::max(1, scale);
  FollowScale();
}

// The window is drawn at the scale the compositor prefers for it where it says one, else at the
// largest scale of the outputs it is on, and keeps its scale while it is on none.
void WaylandWindow::FollowScale() {
  int scale = preferredScale_;
  if (scale == 0) {
    if (outputs_.empty()) return;
    for (wl_output* output : outputs_) scale = std::max(scale, connection_.ScaleOf(output));
    scale *= kScaleUnit;
  }
  if (scale == scale_) return;
  scale_ = scale;
  FitSurface();
  // Only the latest density counts: a compositor may send several scales in a row.
  auto& events = connection_.events;
  events.erase(std::remove_if(events.begin(), events.end(),
                              [this](const Event& e) {
                                return e.window == this && e.type == Event::Type::DensityChanged;
                              }),
               events.end());
  Event event;
  event.type = Event::Type::DensityChanged;
  event.window = this;
  event.pixelsPerInch = PixelsPerInch();
  connection_.events.push_back(event);
  if (connection_.seat != nullptr) connection_.seat->ScaleChanged(this);
}

void WaylandWindow::CloseRequested() {
  Event event;
  event.type = Event::Type::Close;
  event.window = this;
  connection_.events.push_back(event);
}

void WaylandWindow::AttachAccessibility(std::shared_ptr<atspi::Bridge> bridge) {
  accessibility_ = std::move(bridge);
  accessibilitySlot_ = accessibility_->AddWindow(this);
}

bool WaylandWindow::AccessibleListening() const {
  return accessibility_ != nullptr && accessibility_->Listening();
}

// A Wayland client does not know where its window is on the screen: the extents it reports are
// relative to the window, as GTK reports them there.
void WaylandWindow::PublishAccessible(const AccessibleUpdate& update) {
  if (accessibility_ != nullptr) accessibility_->Publish(accessibilitySlot_, update, {0, 0});
}

}  // namespace ui::wayland
