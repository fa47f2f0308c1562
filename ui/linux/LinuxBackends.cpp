#include "ui/linux/LinuxBackends.h"

#include <utility>

namespace ui::linuxchoice {
namespace {

std::string Quoted(const char* value) {
  return "\"" + std::string(value) + "\"";
}

// Whether a compositor may be reached where libwayland looks for one: the connection a parent
// handed over in WAYLAND_SOCKET, or the socket WAYLAND_DISPLAY names (an absolute path, or a name
// in XDG_RUNTIME_DIR), by default wayland-0.
bool WaylandSocketFound(const Environment& environment) {
  if (environment.variable("WAYLAND_SOCKET") != nullptr) return true;
  const char* display = environment.variable("WAYLAND_DISPLAY");
  const std::string name = display != nullptr ? display : "wayland-0";
  if (!name.empty() && name.front() == '/') return environment.isSocket(name);
  // libwayland takes a relative name only inside an absolute runtime directory.
  const char* runtime = environment.variable("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/') return false;
  return environment.isSocket(std::string(runtime) + "/" + name);
}

std::string NoCompositor(const Environment& environment) {
  if (environment.variable("WAYLAND_SOCKET") != nullptr)
    return "no Wayland compositor on the connection in WAYLAND_SOCKET";
  if (const char* name = environment.variable("WAYLAND_DISPLAY"))
    return "no Wayland compositor at " + Quoted(name);
  return "no Wayland compositor (WAYLAND_DISPLAY is not set)";
}

// An X display costs a connection to find, so X11 is always worth a try.
bool AnyDisplay(const Environment&) {
  return true;
}

std::string NoDisplay(const Environment& environment) {
  if (const char* name = environment.variable("DISPLAY")) return "no X display at " + Quoted(name);
  return "no X display (DISPLAY is not set)";
}

}  // namespace

std::vector<Backend> LinuxBackends(Opener openWayland, Opener openX11) {
  return {{"wayland", false, WaylandSocketFound, NoCompositor, std::move(openWayland)},
          {"x11", true, AnyDisplay, NoDisplay, std::move(openX11)}};
}

}  // namespace ui::linuxchoice
