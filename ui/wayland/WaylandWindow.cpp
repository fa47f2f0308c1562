// The surface is a toplevel with equal minimum and maximum size; the title bar is the
// compositor's where it offers xdg-decoration. A scale change from the outputs the surface is on
// reaches the form as a new density, which resizes the client area to match.
#include "ui/wayland/WaylandWindow.h"

#include <algorithm>
#include <cstring>

#include "ui/atspi/AtspiBridge.h"
#include "ui/wayland/Seat.h"
#include "ui/wayland/WaylandConnection.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace ui::wayland {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;  // what a new image holds before it is painted

WaylandWindow& WindowOf(void* data) {
  return *static_cast<WaylandWindow*>(data);
}

const wl_surface_listener kSurfaceListener = {
    [](void* d, wl_surface*, wl_output* output) { WindowOf(d).EnteredOutput(output); },
    [](void* d, wl_surface*, wl_output* output) { WindowOf(d).LeftOutput(output); },
};

const xdg_surface_listener kXdgSurfaceListener = {
    [](void* d, xdg_surface*, std::uint32_t serial) { WindowOf(d).Configured(serial); },
};

const xdg_toplevel_listener kToplevelListener = {
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    [](void* d, xdg_toplevel*) { WindowOf(d).CloseRequested(); },
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

const wl_callback_listener kFrameListener = {
    [](void* d, wl_callback*, std::uint32_t) { WindowOf(d).FrameDone(); },
};

}  // namespace

WaylandWindow::WaylandWindow(WaylandConnection& connection, const WindowSpec& request)
    : connection_(connection),
      request_(request),
      width_(std::max(1, request.bounds.width)),
      height_(std::max(1, request.bounds.height)),
      scale_(connection.LargestScale()),
      image_(static_cast<std::size_t>(width_) * height_, kWhite),
      canvas_(image_, width_) {
  surface_ = wl_compositor_create_surface(connection_.compositor);
  wl_surface_add_listener(surface_, &kSurfaceListener, this);
  xdgSurface_ = xdg_wm_base_get_xdg_surface(connection_.wmBase, surface_);
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_, request.title.c_str());
  xdg_toplevel_set_app_id(toplevel_,
                          (request.appId.empty() ? request.className : request.appId).c_str());
  if (connection_.decorations != nullptr) {
    decoration_ =
        zxdg_decoration_manager_v1_get_toplevel_decoration(connection_.decorations, toplevel_);
    zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
  SetFixedSize();
  buffers_ = std::make_unique<ShmBuffers>(connection_.shm, width_, height_);
  connection_.windows[surface_] = this;
}

WaylandWindow::~WaylandWindow() {
  if (accessibility_ != nullptr) accessibility_->RemoveWindow(accessibilitySlot_);
  if (connection_.seat != nullptr) connection_.seat->Forget(this);
  connection_.windows.erase(surface_);
  auto& events = connection_.events;
  events.erase(std::remove_if(events.begin(), events.end(),
                              [this](const Event& e) { return e.window == this; }),
               events.end());
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  if (decoration_ != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration_);
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdgSurface_);
  buffers_.reset();
  wl_surface_destroy(surface_);
  connection_.Flush();
}

void WaylandWindow::SetFixedSize() {
  const int width = width_ / scale_, height = height_ / scale_;
  xdg_toplevel_set_min_size(toplevel_, width, height);
  xdg_toplevel_set_max_size(toplevel_, width, height);
}

// The first commit has no buffer: the compositor answers it with the configure that lets the
// window show.
void WaylandWindow::Show() {
  if (configured_) return;
  wl_surface_commit(surface_);
  while (!configured_) connection_.Roundtrip();
}

void WaylandWindow::Configured(std::uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_, serial);
  if (configured_) return;
  configured_ = true;
  dirty_ = true;
  Event event;
  event.type = Event::Type::AreaExposed;
  event.window = this;
  event.area = {0, 0, width_, height_};
  connection_.events.push_back(event);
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

void WaylandWindow::Present() {
  if (!configured_ || !dirty_ || frame_ != nullptr) return;
  if (ShmBuffer* buffer = buffers_->Free()) Commit(*buffer);
}

void WaylandWindow::Commit(ShmBuffer& buffer) {
  std::memcpy(buffer.pixels, image_.data(), image_.size() * sizeof image_[0]);
  // The scale goes with the buffer drawn for it.
  wl_surface_set_buffer_scale(surface_, scale_);
  wl_surface_attach(surface_, buffer.buffer, 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, width_, height_);
  if (frame_ == nullptr) {
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &kFrameListener, this);
  }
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
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == width_ && height == height_) return;
  std::vector<std::uint32_t> image(static_cast<std::size_t>(width) * height, kWhite);
  for (int y = 0; y < std::min(height, height_); ++y) {
    std::copy_n(image_.begin() + static_cast<std::ptrdiff_t>(y) * width_, std::min(width, width_),
                image.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  image_.swap(image);
  width_ = width;
  height_ = height;
  buffers_ = std::make_unique<ShmBuffers>(connection_.shm, width_, height_);
  SetFixedSize();
  dirty_ = true;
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

// The window is drawn at the largest scale of the outputs it is on, and keeps its scale while
// it is on none.
void WaylandWindow::FollowScale() {
  if (outputs_.empty()) return;
  int scale = 1;
  for (wl_output* output : outputs_) scale = std::max(scale, connection_.ScaleOf(output));
  if (scale == scale_) return;
  scale_ = scale;
  Event event;
  event.type = Event::Type::DensityChanged;
  event.window = this;
  event.pixelsPerInch = PixelsPerInch();
  connection_.events.push_back(event);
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
