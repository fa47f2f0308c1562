// A window's toplevel: what makes its surface a desktop window of a fixed size with a title and a
// title bar. The compositor draws the title bar where it offers xdg-decoration; elsewhere
// libdecor's plugin draws one, loaded only then, since it brings cairo, pango and GLib along.
#pragma once

#include <memory>
#include <string>

struct wl_surface;

namespace ui::wayland {

class WaylandConnection;
class WaylandWindow;

struct ToplevelNames {
  std::string title;
  std::string appId;
};

class Toplevel {
 public:
  virtual ~Toplevel() = default;
  // The first commit, which the compositor answers with the configure that lets the window show.
  virtual void Map() = 0;
  // The content's fixed size in surface units, taken at the window's next commit.
  virtual void SetContentSize(int width, int height) = 0;
  // Keeps the toplevel above its parent, which a connection makes of the same kind.
  virtual void SetParent(const Toplevel& parent) = 0;
};

std::unique_ptr<Toplevel> MakeToplevel(WaylandConnection& connection, wl_surface* surface,
                                       WaylandWindow& window, const ToplevelNames& names);

}  // namespace ui::wayland
