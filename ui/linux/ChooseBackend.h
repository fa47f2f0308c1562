// Which backend a Linux program opens, decided from the environment and the command line alone
// over a table of backends tried in order, so that every case can be tried without a display
// server. The rules themselves open nothing: each backend's entry says how it opens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Platform.h"

namespace ui::linuxchoice {

// What the choice reads of the process: its variables (nullptr when unset), and whether a path
// names a socket, the only sign of a compositor that costs no connection.
struct Environment {
  std::function<const char*(const char*)> variable;
  std::function<bool(const std::string&)> isSocket;
};

using Opener = std::function<std::unique_ptr<Platform>()>;

// One backend the choice may open.
struct Backend {
  const char* name;       // as VELTRUM_BACKEND names it
  bool takesDisplayName;  // a display named on the command line is one of this backend's
  // Whether the environment points at a server of this backend, seen without connecting.
  bool (*mayAnswer)(const Environment& environment);
  // Where it looked for its server, for the line that says neither could be opened.
  std::string (*notFound)(const Environment& environment);
  // Connects; throws ui::PlatformError when the server cannot be reached.
  Opener open;
};

// Opens the first backend of backends whose server may be there and answers. A display named on
// the command line (displayNamed) opens the backend that takes display names; VELTRUM_BACKEND
// forces the backend of that name alone. A forced backend's error is the program's; otherwise a
// backend that fails leaves the next to try, and when none opens the error names where each
// looked. Throws ui::PlatformError.
std::unique_ptr<Platform> ChooseBackend(const std::vector<Backend>& backends,
                                        const Environment& environment, bool displayNamed);

}  // namespace ui::linuxchoice
