/*
 * Turns a surface into a desktop window through xdg-shell and asks the compositor for a title bar
 * in server-side mode. The constructor builds the protocol objects from the surface upwards, and
 * the destructor takes them down in reverse. Map commits the surface; the configure event that
 * answers it reaches Configure through the listener, which acknowledges it before the window is
 * told. A close request goes straight to the window.
 */
#include "ui/wayland/ServerDecoratedToplevel.h"

#include <wayland-client.h>

#include "ui/wayland/WaylandConnection.h"
#include "ui/wayland/WaylandWindow.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace ui::wayland {
namespace {

ServerDecoratedToplevel& ToplevelOf(void* data) {
  return *static_cast<ServerDecoratedToplevel*>(data);
}

const xdg_surface_listener kXdgSurfaceListener = {
    [](void* d, xdg_surface*, std::uint32_t serial) { ToplevelOf(d).Configure(serial); },
};

// Only the close request matters here: suggested sizes and states are ignored. The last two
// entries answer events newer than version 2, the highest the connection binds.
const xdg_toplevel_listener kToplevelListener = {
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    [](void* d, xdg_toplevel*) { ToplevelOf(d).Window().CloseRequested(); },
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    [](void*, xdg_toplevel*, wl_array*) {},
};

}  // namespace

ServerDecoratedToplevel::ServerDecoratedToplevel(WaylandConnection& connection, wl_surface* surface,
                                                 WaylandWindow& window, const ToplevelNames& names)
    : window_(window), surface_(surface) {
  xdgSurface_ = xdg_wm_base_get_xdg_surface(connection.wmBase, surface);
  xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
  toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
  xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
  xdg_toplevel_set_title(toplevel_, names.title.c_str());
  xdg_toplevel_set_app_id(toplevel_, names.appId.c_str());
  decoration_ =
      zxdg_decoration_manager_v1_get_toplevel_decoration(connection.decorations, toplevel_);
  zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
}

ServerDecoratedToplevel::~ServerDecoratedToplevel() {
  // The decoration object must go before its toplevel, and the toplevel before its xdg_surface;
  // the protocols treat another order as an error.
  zxdg_toplevel_decoration_v1_destroy(decoration_);
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdgSurface_);
}

void ServerDecoratedToplevel::Map() {
  wl_surface_commit(surface_);
}

void ServerDecoratedToplevel::SetContentSize(int width, int height) {
  // Equal limits fix the size: 300 by 200 as both leaves nothing to resize to.
  xdg_toplevel_set_min_size(toplevel_, width, height);
  xdg_toplevel_set_max_size(toplevel_, width, height);
}

void ServerDecoratedToplevel::SetParent(const Toplevel& parent) {
  // A parent of another class has no toplevel_ to name, so the call then changes nothing.
  if (const auto* same = dynamic_cast<const ServerDecoratedToplevel*>(&parent))
    xdg_toplevel_set_parent(toplevel_, same->toplevel_);
}

void ServerDecoratedToplevel::Configure(std::uint32_t serial) {
  xdg_surface_ack_configure(xdgSurface_, serial);
  window_.Configured();
}

}  // namespace ui::wayland
