// The connection to the compositor: the globals the backend binds, the outputs and their scales,
// the windows by surface, and the events translated from the compositor's, waiting to be taken.
// A connection that breaks ends the program with one line, as a lost X server does.
#pragma once

#include <wayland-client.h>

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "ui/Platform.h"

namespace ui::atspi {
class Bridge;
}
namespace ui::portal {
class DesktopSettings;
}
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace ui::wayland {

class Seat;
class TitleBar;
class WaylandConnection;
class WaylandWindow;

struct Output {
  WaylandConnection* connection = nullptr;
  wl_output* output = nullptr;
  std::uint32_t name = 0;
  int scale = 1;
  int width = 0, height = 0;  // its current mode, in pixels
};

class WaylandConnection {
 public:
  // Throws ui::PlatformError when no compositor answers or it lacks what a window needs.
  WaylandConnection();
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zxdg_decoration_manager_v1* decorations = nullptr;  // where the compositor draws title bars
  wl_data_device_manager* dataDevices = nullptr;      // the clipboard, where there is one
  // Where the compositor offers both, a window is drawn at the fractional scale it asks for.
  wp_viewporter* viewporter = nullptr;
  wp_fractional_scale_manager_v1* fractionalScales = nullptr;
  std::vector<std::unique_ptr<Output>> outputs;
  std::unique_ptr<Seat> seat;
  std::map<wl_surface*, WaylandWindow*> windows;
  std::map<wl_surface*, TitleBar*> titleBars;  // the windows' own title bars, by their surfaces
  // The window made last and still open: the one an error box belongs to.
  WaylandWindow* lastCreated = nullptr;
  std::deque<Event> events;
  // The screen-reader bridge, which hears every key first while it listens.
  std::shared_ptr<atspi::Bridge> accessibility;
  // The desktop's style and cursor, where its settings portal answers.
  std::unique_ptr<portal::DesktopSettings> settings;

  // The largest scale of any output: the one a new window is drawn at until it is shown.
  int LargestScale() const;
  int ScaleOf(wl_output* output) const;
  // True when windows are drawn at the compositor's fractional scale through a viewport.
  bool FractionalScaling() const { return viewporter != nullptr && fractionalScales != nullptr; }
  WaylandWindow* WindowOf(wl_surface* surface) const;
  TitleBar* TitleBarOf(wl_surface* surface) const;
  // The desktop's settings changed: the title bars and the cursor follow.
  void AppearanceChanged();
  // Sends what is queued without waiting.
  void Flush();
  // Handles what the compositor has sent, reading the socket when told it is readable.
  void Dispatch(bool readable);
  // Reads and handles what the compositor has sent, without waiting for more.
  void DispatchArrived();
  // Waits until the compositor has handled everything sent so far.
  void Roundtrip();
  // Ends the program: the compositor has gone.
  [[noreturn]] void Lost();

 private:
  void Disconnect();
};

}  // namespace ui::wayland
