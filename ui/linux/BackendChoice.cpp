// The one place where a Linux program chooses its backend (UseDisplay and OpenPlatform of
// ui/ProcessServices.h), from the table in LinuxBackends.h by the rules of ChooseBackend.h:
// Wayland where a compositor answers, else X11. Nothing above the seam knows which.
#include <sys/stat.h>

#include <cstdlib>

#include "ui/ProcessServices.h"
#include "ui/linux/LinuxBackends.h"
#include "ui/wayland/WaylandPlatform.h"
#include "ui/x11/X11Platform.h"

namespace ui {
namespace {

bool displayNamed = false;  // --display: the program runs on that X display

bool IsSocket(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

// Through the variable, so that the error messages and the programs started from here name the
// same display.
void UseDisplay(const std::string& name) {
  setenv("DISPLAY", name.c_str(), 1);
  displayNamed = true;
}

std::unique_ptr<Platform> OpenPlatform() {
  const linuxchoice::Environment environment{[](const char* name) { return std::getenv(name); },
                                             IsSocket};
  return linuxchoice::ChooseBackend(
      linuxchoice::LinuxBackends(wayland::OpenWaylandPlatform, x11::OpenX11Platform), environment,
      displayNamed);
}

}  // namespace ui
