// Where the window draws its own title bar, the window geometry (what the compositor places,
// sizes and outlines as the window) reaches up over the bar above the content's surface.
#include "ui/wayland/Toplevel.h"

#include <wayland-client.h>

#include <cstdlib>

#include "ui/wayland/TitleBar.h"
#include "ui/wayland/WaylandConnection.h"
#include "ui/wayland/WaylandWindow.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace ui::wayland {
namespace {

Toplevel& ToplevelOf(void* data) {
  return *static_cast<Toplevel*>(data);
}

const xdg_surface_listener kXdgSurfaceListener = {
    [](void* d, xdg_surface*, std::uint32_t serial) { ToplevelOf(d).Configure(serial); },
};

const xdg_toplevel_listener kToplevelListener = {
    [](void* d, xdg_toplevel*, std::int32_t, std::int32_t, wl_array* states) {
      ToplevelOf(d).States(states);
    },
    [](void* d, xdg_toplevel*) { ToplevelOf(d).Window().CloseRequested(); },
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

// LIBDECOR_FORCE_CSD asks programs for a title bar of their own even where the compositor would
// draw one; users know it from the programs that use libdecor, and this one follows it too.
bool OwnTitleBarForced() {
  const char* forced = std::getenv("LIBDECOR_FORCE_CSD");
  return forced != nullptr && std::atoi(forced) != 0;
}

}  // namespace

Toplevel::Toplevel(WaylandConnection& connection, wl_surface* surface, WaylandWindow& window,
                   const ToplevelNames& names)
    : window_(window), surface_(surface) {
  xdgSurface_ = xdg_wm_base_get_xdg_surface(connection.wmBase, surface);
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_, names.title.c_str());
  xdg_toplevel_set_app_id(toplevel_, names.appId.c_str());
  if (connection.decorations != nullptr && !OwnTitleBarForced()) {
    decoration_ =
        zxdg_decoration_manager_v1_get_toplevel_decoration(connection.decorations, toplevel_);
    zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  } else {
    titleBar_ = std::make_unique<TitleBar>(connection, surface, toplevel_, window, names.title);
  }
}

Toplevel::~Toplevel() {
  titleBar_.reset();
  if (decoration_ != nullptr) zxdg_toplevel_decoration_v1_destroy(decoration_);
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdgSurface_);
}

void Toplevel::Map() {
  wl_surface_commit(surface_);
}

// The minimum and maximum size are the window geometry's: the content and the bar above it.
void Toplevel::SetContentSize(const SurfaceSize& size, int scale) {
  const int bar = titleBar_ != nullptr ? titleBar_->Fit(size, scale) : 0;
  xdg_toplevel_set_min_size(toplevel_, size.logicalWidth, size.logicalHeight + bar);
  xdg_toplevel_set_max_size(toplevel_, size.logicalWidth, size.logicalHeight + bar);
  if (titleBar_ != nullptr)
    xdg_surface_set_window_geometry(xdgSurface_, 0, -bar, size.logicalWidth,
                                    size.logicalHeight + bar);
}

void Toplevel::SetParent(const Toplevel& parent) {
  xdg_toplevel_set_parent(toplevel_, parent.toplevel_);
}

void Toplevel::BeforeCommit() {
  if (titleBar_ != nullptr) titleBar_->BeforeWindowCommit();
}

void Toplevel::States(wl_array* states) {
  if (titleBar_ == nullptr) return;
  bool active = false;
  const auto* state = static_cast<const std::uint32_t*>(states->data);
  for (std::size_t i = 0; i < states->size / sizeof *state; ++i)
    active = active || state[i] == XDG_TOPLEVEL_STATE_ACTIVATED;
  titleBar_->SetActive(active);
}

// Whatever size the compositor suggests, the window keeps its own.
void Toplevel::Configure(std::uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_, serial);
  window_.Configured();
}

}  // namespace ui::wayland
