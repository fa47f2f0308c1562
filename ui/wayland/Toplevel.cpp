#include "ui/wayland/Toplevel.h"

#include <cstdlib>

#include "ui/wayland/LibdecorToplevel.h"
#include "ui/wayland/ServerDecoratedToplevel.h"
#include "ui/wayland/WaylandConnection.h"

namespace ui::wayland {
namespace {

// LIBDECOR_FORCE_CSD asks every program that uses libdecor for a title bar of its own even where
// the compositor would draw one; this program follows it like the others.
bool OwnTitleBarForced() {
  const char* forced = std::getenv("LIBDECOR_FORCE_CSD");
  return forced != nullptr && std::atoi(forced) != 0;
}

}  // namespace

std::unique_ptr<Toplevel> MakeToplevel(WaylandConnection& connection, wl_surface* surface,
                                       WaylandWindow& window, const ToplevelNames& names) {
  if (connection.decorations != nullptr && !OwnTitleBarForced())
    return std::make_unique<ServerDecoratedToplevel>(connection, surface, window, names);
  return std::make_unique<LibdecorToplevel>(connection.Decorator(), surface, window, names);
}

}  // namespace ui::wayland
