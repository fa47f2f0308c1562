#include "ui/linux/ChooseBackend.h"

#include "ui/Exception.h"

namespace ui::linuxchoice {
namespace {

bool Opens(const Backend& backend, std::unique_ptr<Platform>& platform) {
  try {
    platform = backend.open();
    return true;
  } catch (const PlatformError&) {
    return false;
  }
}

// The backends by name, the fallback first: "neither x11 nor wayland".
std::string NoneOf(const std::vector<Backend>& backends) {
  std::string text;
  for (auto backend = backends.rbegin(); backend != backends.rend(); ++backend)
    text += (text.empty() ? "neither " : " nor ") + std::string(backend->name);
  return text;
}

}  // namespace

std::unique_ptr<Platform> ChooseBackend(const std::vector<Backend>& backends,
                                        const Environment& environment, bool displayNamed) {
  const char* variable = environment.variable("VELTRUM_BACKEND");
  const std::string forced = variable != nullptr && !displayNamed ? variable : "";
  for (const Backend& backend : backends) {
    if (displayNamed ? backend.takesDisplayName : forced == backend.name) return backend.open();
  }
  if (!forced.empty())
    throw PlatformError("VELTRUM_BACKEND is \"" + forced + "\", " + NoneOf(backends));
  // Made before anything is opened: libwayland takes WAYLAND_SOCKET out of the environment.
  std::string neither;
  for (const Backend& backend : backends)
    neither += (neither.empty() ? "" : " and ") + backend.notFound(environment);
  // A server that does not answer (a socket left over from a compositor that crashed) leaves
  // the next backend to try.
  std::unique_ptr<Platform> platform;
  for (const Backend& backend : backends) {
    if (backend.mayAnswer(environment) && Opens(backend, platform)) return platform;
  }
  throw PlatformError(neither);
}

}  // namespace ui::linuxchoice
