#include "ui/linux/ChooseBackend.h"

#include "ui/Exception.h"

namespace ui::unixchoice {
namespace {

std::string Quoted(const char* value) {
  return "\"" + std::string(value) + "\"";
}

// The line for a desktop with neither display server, naming where each was looked for. Made
// before anything is opened: libwayland takes WAYLAND_SOCKET out of the environment.
std::string NeitherFoundText(const Environment& environment) {
  std::string text = "no Wayland compositor ";
  if (environment.variable("WAYLAND_SOCKET") != nullptr)
    text += "on the connection in WAYLAND_SOCKET";
  else if (const char* name = environment.variable("WAYLAND_DISPLAY"))
    text += "at " + Quoted(name);
  else
    text += "(WAYLAND_DISPLAY is not set)";
  text += " and no X display ";
  if (const char* name = environment.variable("DISPLAY"))
    text += "at " + Quoted(name);
  else
    text += "(DISPLAY is not set)";
  return text;
}

bool Opens(const std::function<void(Backend)>& open, Backend backend) {
  try {
    open(backend);
    return true;
  } catch (const PlatformError&) {
    return false;
  }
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

}  // namespace

Backend ChooseBackend(const Environment& environment, bool displayNamed,
                      const std::function<void(Backend)>& open) {
  const char* forced = environment.variable("VELTRUM_BACKEND");
  const std::string backend = forced != nullptr && !displayNamed ? forced : "";
  if (backend == "wayland" || backend == "x11" || displayNamed) {
    const Backend only = backend == "wayland" ? Backend::Wayland : Backend::X11;
    open(only);
    return only;
  }
  if (!backend.empty())
    throw PlatformError("VELTRUM_BACKEND is \"" + backend + "\", neither x11 nor wayland");
  const std::string neither = NeitherFoundText(environment);
  // A socket without a compositor behind it (one that crashed) leaves X11 to try.
  if (WaylandSocketFound(environment) && Opens(open, Backend::Wayland)) return Backend::Wayland;
  if (Opens(open, Backend::X11)) return Backend::X11;
  throw PlatformError(neither);
}

}  // namespace ui::unixchoice
