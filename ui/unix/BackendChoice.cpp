// The one place where a Linux program chooses its backend. X11 is the default; the variable
// VELTRUM_BACKEND=wayland chooses the Wayland backend, VELTRUM_BACKEND=x11 X11, and a display
// named on the command line (UseDisplay) is an X display. Nothing above the seam knows which.
// The lines for the user and the text streams are the same for both.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ui/Exception.h"
#include "ui/Platform.h"
#include "ui/wayland/WaylandPlatform.h"
#include "ui/x11/X11Platform.h"

namespace ui {
namespace {

bool displayNamed = false;  // --display: the program runs on that X display

}  // namespace

// Through the variable, so that the error messages and the programs started from here name the
// same display.
void UseDisplay(const std::string& name) {
  setenv("DISPLAY", name.c_str(), 1);
  displayNamed = true;
}

std::unique_ptr<Platform> OpenPlatform() {
  const char* chosen = std::getenv("VELTRUM_BACKEND");
  const std::string backend = chosen != nullptr && !displayNamed ? chosen : "";
  if (backend == "wayland") return wayland::OpenWaylandPlatform();
  if (backend.empty() || backend == "x11") return x11::OpenX11Platform();
  throw PlatformError("VELTRUM_BACKEND is \"" + backend + "\", neither x11 nor wayland");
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
