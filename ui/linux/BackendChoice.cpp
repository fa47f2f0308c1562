// The one place where a Linux program chooses its backend, from the table in LinuxBackends.h by
// the rules of ChooseBackend.h: Wayland where a compositor answers, else X11. Nothing above the
// seam knows which. The lines for the user and the text streams are the same for both.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/Exception.h"
#include "ui/Platform.h"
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

// The title may be empty here (no display), so the line names the program as it was started.
void ReportStartupFailure(const std::string&, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
}

TextStreams ConnectTextStreams() {
  return {true, true};
}

bool OutputReaderGone(int error) {
  return error == EPIPE;
}

// Never needed here, since standard output is always there; it is written to all the same.
void ShowTextBox(const std::string&, const std::string& text) {
  std::fputs(text.c_str(), stdout);
}

}  // namespace ui
