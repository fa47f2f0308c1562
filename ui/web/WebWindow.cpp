#include "ui/web/WebWindow.h"

#include <algorithm>

#include "ui/ScaleFit.h"
#include "ui/web/PageCalls.h"
#include "ui/web/WebPlatform.h"

namespace ui::web {

WebWindow::WebWindow(WebPlatform& platform, const WindowSpec& request, int scale, bool modal)
    : platform_(platform),
      clientWidth_(std::max(1, request.bounds.width)),
      clientHeight_(std::max(1, request.bounds.height)),
      scale_(scale),
      canvas_(image_, width_) {
  const SurfaceSize size = FitToScale(clientWidth_, clientHeight_, scale_);
  id_ = veltrum_page_create_window(request.title.c_str(), size.pixelWidth, size.pixelHeight,
                                   size.logicalWidth, size.logicalHeight, modal ? 1 : 0);
  platform_.Register(this);
  if (!modal) {
    mirror_ = std::make_unique<AriaMirror>("veltrum-window", this, platform_.AccessibleRequests(),
                                           [this] { platform_.Wake(); });
    mirror_->SetPixelRatio(static_cast<double>(scale_) / kScaleUnit);
  }
  Fit();
}

WebWindow::~WebWindow() {
  mirror_.reset();
  platform_.Forget(this);
  veltrum_page_destroy_window(id_);
}

// The canvas takes the smallest whole CSS size that holds the client area and maps to whole
// device pixels, so that each pixel drawn is one on the screen, unblurred; what lies beyond the
// client area is exposed for the form to paint in its own colour.
void WebWindow::Fit() {
  const SurfaceSize size = FitToScale(clientWidth_, clientHeight_, scale_);
  const bool changed = size.pixelWidth != width_ || size.pixelHeight != height_ ||
                       size.logicalWidth != cssWidth_ || size.logicalHeight != cssHeight_;
  if (!changed) return;
  pixelcanvas::ResizeImage(image_, width_, height_, size.pixelWidth, size.pixelHeight);
  width_ = size.pixelWidth;
  height_ = size.pixelHeight;
  cssWidth_ = size.logicalWidth;
  cssHeight_ = size.logicalHeight;
  veltrum_page_resize_window(id_, width_, height_, cssWidth_, cssHeight_);
  Event event;
  event.type = Event::Type::AreaExposed;
  event.window = this;
  event.area = {0, 0, width_, height_};
  platform_.Queue(event);
}

void WebWindow::FollowScale(int scale) {
  if (scale == scale_) return;
  scale_ = scale;
  if (mirror_ != nullptr) mirror_->SetPixelRatio(static_cast<double>(scale_) / kScaleUnit);
  Fit();
  Event event;
  event.type = Event::Type::DensityChanged;
  event.window = this;
  event.pixelsPerInch = PixelsPerInch();
  platform_.Queue(event);
}

int WebWindow::PixelsPerInch() const {
  return DotsPerInchAt(scale_);
}

Canvas& WebWindow::BeginPaint(const Rect& area) {
  canvas_.Begin(area);
  painting_ = area.Intersect({0, 0, width_, height_});
  return canvas_;
}

void WebWindow::EndPaint() {
  Damage(painting_, false);
}

// The page copies the area at its next animation frame, whatever was painted until then.
void WebWindow::Damage(const Rect& area, bool now) {
  if (area.Empty() && !now) return;
  veltrum_page_damage(id_, image_.data(), area.left, area.top, area.width, area.height,
                      now ? 1 : 0);
}

// What was painted goes into the canvas now, so that a figure that must include the drawing
// (the run's elapsed time) counts it; the browser shows the canvas with its next frame.
void WebWindow::WaitUntilOnScreen() {
  Damage({}, true);
}

void WebWindow::SetCursor(PointerShape shape) {
  veltrum_page_set_cursor(id_, shape == PointerShape::NoDrop ? 1 : 0);
}

void WebWindow::CapturePointer(bool capture) {
  veltrum_page_capture_pointer(id_, capture ? 1 : 0);
}

void WebWindow::ResizeClient(int width, int height) {
  clientWidth_ = std::max(1, width);
  clientHeight_ = std::max(1, height);
  Fit();
}

void WebWindow::PublishAccessible(const AccessibleUpdate& update) {
  if (mirror_ != nullptr) mirror_->Publish(update);
}

bool WebWindow::LetFocusLeave() {
  veltrum_page_release_focus(id_);
  return true;
}

}  // namespace ui::web
