// The bar is a synchronized subsurface: what it draws is shown with the window's next commit,
// which waits, as the content does, for the compositor's frame and for a queued density change,
// so that bar and content always change scale together. Its surface, placed above the content's
// origin, is inside the window geometry that the toplevel declares.
#include "ui/wayland/TitleBar.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "ui/portal/DesktopSettings.h"
#include "ui/unix/UnixDesktop.h"
#include "ui/wayland/FreeTypeFont.h"
#include "ui/wayland/Seat.h"
#include "ui/wayland/ShmBuffers.h"
#include "ui/wayland/TitleBarPainter.h"
#include "ui/wayland/WaylandConnection.h"
#include "ui/wayland/WaylandWindow.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace ui::wayland {

TitleBar::TitleBar(WaylandConnection& connection, wl_surface* parent, xdg_toplevel* toplevel,
                   WaylandWindow& window, std::string title)
    : connection_(connection), toplevel_(toplevel), window_(window), title_(std::move(title)) {
  surface_ = wl_compositor_create_surface(connection_.compositor);
  subsurface_ = wl_subcompositor_get_subsurface(connection_.subcompositor, surface_, parent);
  if (connection_.FractionalScaling())
    viewport_ = wp_viewporter_get_viewport(connection_.viewporter, surface_);
  connection_.titleBars[surface_] = this;
  FollowAppearance();
}

TitleBar::~TitleBar() {
  if (connection_.seat != nullptr) connection_.seat->Forget(this);
  connection_.titleBars.erase(surface_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  buffers_.reset();
  wl_subsurface_destroy(subsurface_);
  wl_surface_destroy(surface_);
}

// The bar is as tall as GTK's at the scale, rounded to whole pixels that come to whole units.
int TitleBar::Fit(const SurfaceSize& window, int scale) {
  const SurfaceSize bar =
      FitToScale(window.pixelWidth, ScaledLength(kTitleBarHeight, scale), scale);
  if (scale != scale_) {
    FontSpec titleFont{{"Cantarell", "sans-serif"}, ScaledLength(kTitlePixelHeight, scale), true};
    font_ = std::make_unique<FreeTypeFont>(titleFont, FC_WEIGHT_BOLD);
    scale_ = scale;
    gesture_.SetDragThreshold(ScaledLength(TitleBarGesture::kDragThreshold, scale));
  }
  size_ = {window.logicalWidth, bar.logicalHeight, window.pixelWidth, bar.pixelHeight};
  if (buffers_ == nullptr || buffers_->Width() != size_.pixelWidth ||
      buffers_->Height() != size_.pixelHeight) {
    buffers_ = std::make_unique<ShmBuffers>(connection_.shm, size_.pixelWidth, size_.pixelHeight);
    image_.assign(static_cast<std::size_t>(size_.pixelWidth) * size_.pixelHeight, 0);
  }
  layout_ = LayOutTitleBar(size_.pixelWidth, size_.pixelHeight, scale, font_->TextWidth(title_),
                           font_->LineHeight());
  dirty_ = true;
  return size_.logicalHeight;
}

void TitleBar::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  Changed();
}

// No preference is GTK's light style.
void TitleBar::FollowAppearance() {
  const bool dark = connection_.settings != nullptr &&
                    connection_.settings->Appearance().colorScheme == portal::ColorScheme::Dark;
  if (dark == dark_) return;
  dark_ = dark;
  Changed();
}

void TitleBar::Changed() {
  dirty_ = true;
  window_.CommitDecorations();
}

// Without a free buffer the bar waits for the window's next commit.
void TitleBar::BeforeWindowCommit() {
  if (!dirty_ || font_ == nullptr) return;
  ShmBuffer* buffer = buffers_->Free();
  if (buffer == nullptr) return;
  const TitleBarLook look{TitleBarColorsFor(dark_, active_), gesture_.Hovered(),
                          gesture_.Pressed()};
  PaintTitleBar(image_, layout_, look, *font_, title_, scale_);
  std::copy(image_.begin(), image_.end(), buffer->pixels);
  if (viewport_ != nullptr) {
    wp_viewport_set_destination(viewport_, size_.logicalWidth, size_.logicalHeight);
  } else {
    wl_surface_set_buffer_scale(surface_, scale_ / kScaleUnit);
  }
  wl_subsurface_set_position(subsurface_, 0, -size_.logicalHeight);
  wl_surface_attach(surface_, buffer->buffer, 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, size_.pixelWidth, size_.pixelHeight);
  wl_surface_commit(surface_);
  buffer->busy = true;
  dirty_ = false;
}

TitleBarPart TitleBar::PartUnderPointer() const {
  return PartAt(layout_, {PixelAt(pointerX_, scale_), PixelAt(pointerY_, scale_)});
}

void TitleBar::PointerAt(wl_fixed_t x, wl_fixed_t y) {
  pointerX_ = x;
  pointerY_ = y;
  const TitleBarPart before = gesture_.Hovered(), pressedBefore = gesture_.Pressed();
  const TitleBarPart part = PartUnderPointer();
  Act(gesture_.Motion(part, {PixelAt(x, scale_), PixelAt(y, scale_)}));
  if (gesture_.Hovered() != before || gesture_.Pressed() != pressedBefore) Changed();
}

void TitleBar::PointerLeft() {
  const bool shown = gesture_.Hovered() != TitleBarPart::None;
  gesture_.Cancel();
  if (shown) Changed();
}

void TitleBar::Button(wl_seat* seat, std::uint32_t serial, bool left, bool press, bool touch) {
  pressSeat_ = seat;
  pressSerial_ = serial;
  const TitleBarPart part = PartUnderPointer();
  const TitleBarAction action =
      press ? gesture_.Press(part, left, touch,
                             {PixelAt(pointerX_, scale_), PixelAt(pointerY_, scale_)},
                             unixdesktop::SteadyMs())
            : gesture_.Release(part);
  Changed();
  Act(action);
}

void TitleBar::Tick(std::int64_t nowMs) {
  Act(gesture_.Tick(nowMs));
}

// The menu opens where the pointer is, in the window's surface, whose origin is the content's.
void TitleBar::Act(TitleBarAction action) {
  switch (action) {
    case TitleBarAction::None:
      return;
    case TitleBarAction::Move:
      xdg_toplevel_move(toplevel_, pressSeat_, pressSerial_);
      gesture_.Cancel();
      break;
    case TitleBarAction::WindowMenu:
      xdg_toplevel_show_window_menu(toplevel_, pressSeat_, pressSerial_, wl_fixed_to_int(pointerX_),
                                    wl_fixed_to_int(pointerY_) - size_.logicalHeight);
      break;
    case TitleBarAction::Minimize:
      xdg_toplevel_set_minimized(toplevel_);
      break;
    case TitleBarAction::Close:
      window_.CloseRequested();
      break;
  }
  connection_.Flush();
}

}  // namespace ui::wayland
