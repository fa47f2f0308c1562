// Binds the globals when the registry announces them; outputs and the seat may come and go.
#include "ui/wayland/WaylandConnection.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "ui/Exception.h"
#include "ui/portal/DesktopSettings.h"
#include "ui/wayland/Seat.h"
#include "ui/wayland/TitleBar.h"
#include "ui/wayland/WaylandWindow.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace ui::wayland {
namespace {

// A compositor may take a window for hung when its pings go unanswered. The answer is queued here
// and leaves with the next flush.
void OnPing(void*, xdg_wm_base* base, std::uint32_t serial) {
  xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {OnPing};

// Does nothing, but libwayland calls through the listener's entry for each event that arrives, so
// the entry must not be null.
void OnGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t) {}
void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
            std::int32_t) {
  // An output may announce modes it is not using; those must not overwrite the current size.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  static_cast<Output*>(data)->width = width;
  static_cast<Output*>(data)->height = height;
}
// The output's new state is complete: the windows on it follow a new scale.
void OnDone(void* data, wl_output* output) {
  for (const auto& entry : static_cast<Output*>(data)->connection->windows)
    entry.second->OutputChanged(output);
}
void OnScale(void* data, wl_output*, std::int32_t factor) {
  // Kept at 1 or more, so that no window is given a scale of zero.
  static_cast<Output*>(data)->scale = std::max(1, factor);
}
void OnText(void*, wl_output*, const char*) {}
// The last two entries, the output's name and description, belong to version 4 of the interface.
// Outputs are bound at version 2 at most, so they are there to fill the table.
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale, OnText, OnText};

// Runs during the constructor's first round trip for what exists then, and again whenever a global
// appears later. An interface not listed here is passed over and its pointer stays null.
void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  auto& c = *static_cast<WaylandConnection*>(data);
  const auto bind = [&](const wl_interface* type, std::uint32_t most) {
    // Binding above the announced version is a protocol error, and binding above most could bring
    // events the listeners here have no entry for. With version 6 announced and most at 4, 4 is
    // bound.
    return wl_registry_bind(registry, name, type, std::min(version, most));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    c.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
    c.subcompositor = static_cast<wl_subcompositor*>(bind(&wl_subcompositor_interface, 1));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    c.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    c.wmBase = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 2));
    // Added at once, so that no ping is dispatched before there is a handler to answer it.
    xdg_wm_base_add_listener(c.wmBase, &kWmBaseListener, nullptr);
  } else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
    c.decorations =
        static_cast<zxdg_decoration_manager_v1*>(bind(&zxdg_decoration_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
    c.dataDevices =
        static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
  } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
    c.viewporter = static_cast<wp_viewporter*>(bind(&wp_viewporter_interface, 1));
  } else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0) {
    c.fractionalScales = static_cast<wp_fractional_scale_manager_v1*>(
        bind(&wp_fractional_scale_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto output = std::make_unique<Output>();
    output->connection = &c;
    output->name = name;
    output->output = static_cast<wl_output*>(bind(&wl_output_interface, 2));
    // The listener keeps a raw pointer to the Output. It stays valid when the unique_ptr moves
    // into the vector and when the vector grows, because the Output itself does not move.
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    c.outputs.push_back(std::move(output));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && c.seat == nullptr) {
    // One seat is held at a time: another announced meanwhile is ignored. The name is kept so that
    // OnGlobalRemove can tell when this seat goes.
    c.seat = std::make_unique<Seat>(c, static_cast<wl_seat*>(bind(&wl_seat_interface, 5)), name);
  }
}

// The registry gives just the number a global was announced under, so it is compared with the
// outputs' and the seat's; the removal of anything else has no effect here.
void OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto& c = *static_cast<WaylandConnection*>(data);
  auto& outputs = c.outputs;
  outputs.erase(std::remove_if(outputs.begin(), outputs.end(),
                               [&](const std::unique_ptr<Output>& output) {
                                 if (output->name != name) return false;
                                 // The proxy goes before its Output is erased, since its
                                 // listener's data points at that Output.
                                 wl_output_destroy(output->output);
                                 return true;
                               }),
                outputs.end());
  if (c.seat != nullptr && c.seat->Name() == name) c.seat.reset();
}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

}  // namespace

// Each failure after the connection is made calls Disconnect before throwing, because the
// destructor does not run for an object whose constructor throws.
WaylandConnection::WaylandConnection() {
  // With a null name, libwayland takes the display from the environment.
  display = wl_display_connect(nullptr);
  if (display == nullptr) throw PlatformError("cannot connect to a Wayland compositor");
  registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, this);
  // The first round trip announces the globals, the second their first events (scales, seat).
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0) {
    Disconnect();
    throw PlatformError("the Wayland compositor does not answer");
  }
  // The other globals are optional, and a null pointer marks them as absent: without decorations,
  // for instance, a window draws its own title bar.
  if (compositor == nullptr || subcompositor == nullptr || shm == nullptr || wmBase == nullptr) {
    Disconnect();
    throw PlatformError("the Wayland compositor offers no desktop windows (xdg-shell)");
  }
}

WaylandConnection::~WaylandConnection() {
  Disconnect();
}

// Also after a start that failed half-way (the program goes on to X11 then), so that whatever was
// bound by then is given back.
void WaylandConnection::Disconnect() {
  // The seat goes first, while the globals and the display it was made with still exist. The
  // display goes last, because proxies must be destroyed before it is disconnected.
  seat.reset();
  for (auto& output : outputs) wl_output_destroy(output->output);
  outputs.clear();
  settings.reset();
  if (decorations != nullptr) zxdg_decoration_manager_v1_destroy(decorations);
  if (dataDevices != nullptr) wl_data_device_manager_destroy(dataDevices);
  if (viewporter != nullptr) wp_viewporter_destroy(viewporter);
  if (fractionalScales != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalScales);
  if (wmBase != nullptr) xdg_wm_base_destroy(wmBase);
  if (shm != nullptr) wl_shm_destroy(shm);
  if (subcompositor != nullptr) wl_subcompositor_destroy(subcompositor);
  if (compositor != nullptr) wl_compositor_destroy(compositor);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
}

int WaylandConnection::LargestScale() const {
  // Starting from 1 gives a usable scale even while no output is connected.
  int scale = 1;
  for (const auto& output : outputs) scale = std::max(scale, output->scale);
  return scale;
}

int WaylandConnection::ScaleOf(wl_output* output) const {
  for (const auto& o : outputs)
    if (o->output == output) return o->scale;
  // An output that is not in the list, such as one already removed, counts as unscaled.
  return 1;
}

// Null for a surface that is not registered as a window's. Title bars have a map of their own, so
// a caller handling either kind asks TitleBarOf as well.
WaylandWindow* WaylandConnection::WindowOf(wl_surface* surface) const {
  const auto found = windows.find(surface);
  return found != windows.end() ? found->second : nullptr;
}

TitleBar* WaylandConnection::TitleBarOf(wl_surface* surface) const {
  const auto found = titleBars.find(surface);
  return found != titleBars.end() ? found->second : nullptr;
}

void WaylandConnection::AppearanceChanged() {
  for (const auto& entry : titleBars) entry.second->FollowAppearance();
  if (seat != nullptr) seat->AppearanceChanged();
}

void WaylandConnection::Flush() {
  // EAGAIN means the socket is full for now; what was not sent stays queued for a later flush.
  // Other errors mean the connection is gone.
  if (wl_display_flush(display) < 0 && errno != EAGAIN) Lost();
}

void WaylandConnection::Dispatch(bool readable) {
  // wl_display_dispatch blocks when nothing is queued or waiting in the socket, so readable must
  // be true just when there is something to read. The other branch runs the handlers of queued
  // events without reading.
  if (readable) {
    if (wl_display_dispatch(display) < 0) Lost();
  } else if (wl_display_dispatch_pending(display) < 0) {
    Lost();
  }
}

// wl_display_prepare_read fails while events are still queued, so the loop handles those until it
// succeeds.
void WaylandConnection::DispatchArrived() {
  while (wl_display_prepare_read(display) != 0) Dispatch(false);
  // A timeout of 0 makes poll look at the socket and return at once.
  pollfd readable{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&readable, 1, 0) > 0) {
    if (wl_display_read_events(display) < 0) Lost();
  } else {
    // A successful prepare must be ended by a read or a cancel, or another reader of the display
    // could wait forever.
    wl_display_cancel_read(display);
  }
  // Reading merely queues the events; their handlers run here.
  Dispatch(false);
}

// Event handlers run inside this call, so outputs, the seat and the event queue may have changed
// when it returns.
void WaylandConnection::Roundtrip() {
  if (wl_display_roundtrip(display) < 0) Lost();
}

// Nothing of the connection may be used again, so the line is written with write(2) and the
// program ends without running destructors that would talk to the compositor.
void WaylandConnection::Lost() {
  static const char message[] = "veltrum: lost the connection to the Wayland compositor\n";
  // The size less one leaves out the terminating zero. The result is kept just to satisfy the
  // compiler, since the program ends whether or not the line was written.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
  _exit(1);
}

}  // namespace ui::wayland
