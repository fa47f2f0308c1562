// A window's toplevel: what makes its surface a desktop window of a fixed size with a title and a
// title bar. The compositor draws the title bar where it offers xdg-decoration; elsewhere the
// window draws its own (TitleBar), as it does everywhere when LIBDECOR_FORCE_CSD=1 asks for that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/wayland/SurfaceScale.h"

struct wl_array;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct zxdg_toplevel_decoration_v1;

namespace ui::wayland {

class TitleBar;
class WaylandConnection;
class WaylandWindow;

struct ToplevelNames {
  std::string title;
  std::string appId;
};

class Toplevel {
 public:
  Toplevel(WaylandConnection& connection, wl_surface* surface, WaylandWindow& window,
           const ToplevelNames& names);
  ~Toplevel();
  Toplevel(const Toplevel&) = delete;
  Toplevel& operator=(const Toplevel&) = delete;

  // The first commit, which the compositor answers with the configure that lets the window show.
  void Map();
  // The content's fixed size and scale, taken at the window's next commit.
  void SetContentSize(const SurfaceSize& size, int scale);
  // Keeps the toplevel above its parent.
  void SetParent(const Toplevel& parent);
  // Right before the window's commit: a title bar of its own that changed is drawn for it.
  void BeforeCommit();

  // The compositor's configure: its states (the window active or not), then the serial.
  void States(wl_array* states);
  void Configure(std::uint32_t serial);
  WaylandWindow& Window() const { return window_; }

 private:
  WaylandWindow& window_;
  wl_surface* surface_;
  xdg_surface* xdgSurface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;  // where the compositor draws the bar
  std::unique_ptr<TitleBar> titleBar_;                 // elsewhere
};

}  // namespace ui::wayland
