// A toplevel whose title bar the compositor draws, asked for through xdg-decoration.
#pragma once

#include <cstdint>

#include "ui/wayland/Toplevel.h"

struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

namespace ui::wayland {

class ServerDecoratedToplevel : public Toplevel {
 public:
  ServerDecoratedToplevel(WaylandConnection& connection, wl_surface* surface, WaylandWindow& window,
                          const ToplevelNames& names);
  ~ServerDecoratedToplevel() override;
  // The listeners hold this object's address as their data, so it must stay where it was made.
  ServerDecoratedToplevel(const ServerDecoratedToplevel&) = delete;
  ServerDecoratedToplevel& operator=(const ServerDecoratedToplevel&) = delete;

  void Map() override;
  void SetContentSize(int width, int height) override;
  void SetParent(const Toplevel& parent) override;

  // Runs from the xdg_surface listener; the serial goes back to the compositor before the window
  // reacts.
  void Configure(std::uint32_t serial);
  WaylandWindow& Window() const { return window_; }

 private:
  // Borrowed like surface_: the destructor destroys neither.
  WaylandWindow& window_;
  wl_surface* surface_;
  // These three are owned: made in this order by the constructor, destroyed in reverse.
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
};

}  // namespace ui::wayland
