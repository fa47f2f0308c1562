// Which backend a Linux program opens, decided from the environment and the command line alone,
// so that every case can be tried without a display server.
#pragma once

#include <functional>
#include <string>

namespace ui::unixchoice {

enum class Backend { Wayland, X11 };

// What the choice reads of the process: its variables (nullptr when unset), and whether a path
// names a socket, the only sign of a compositor that costs no connection.
struct Environment {
  std::function<const char*(const char*)> variable;
  std::function<bool(const std::string&)> isSocket;
};

// Opens a backend: Wayland when a compositor is found and answers, else X11. A display named on
// the command line (displayNamed) is an X display; VELTRUM_BACKEND=wayland or x11 forces that one
// alone. open opens one backend or throws ui::PlatformError; a forced backend's error is the
// program's, while the automatic choice tries X11 after a failed Wayland, and when neither opens
// throws one error that names both. Returns the backend that opened.
Backend ChooseBackend(const Environment& environment, bool displayNamed,
                      const std::function<void(Backend)>& open);

}  // namespace ui::unixchoice
