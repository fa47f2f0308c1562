// Reports X protocol errors with the failing request and keeps a count; exits on a lost server.
#include "ui/x11/ErrorHandlers.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "ui/x11/Connection.h"
#include "ui/x11/X11Platform.h"

namespace ui::x11 {
namespace {

std::atomic<int> protocolErrors{0};
char lostServerMessage[512] = "veltrum: lost the connection to the X server\n";

// The program forgets its main window before destroying it, so an error about the main window
// not existing means that another client destroyed it while requests were on their way, as
// during a run, which does not read events. The program ends as it would on the destroy event.
bool MainWindowDestroyedByOthers(Display* display, const XErrorEvent& error) {
  if (error.error_code != BadWindow && error.error_code != BadDrawable) return false;
  const Connection* connection = Connection::ForDisplay(display);
  return connection != nullptr && connection->lastCreated != None &&
         error.resourceid == connection->lastCreated;
}

int OnProtocolError(Display* display, XErrorEvent* error) {
  const Connection* connection = Connection::ForDisplay(display);
  if (connection != nullptr && connection->ErrorExpected(*error)) return 0;
  if (MainWindowDestroyedByOthers(display, *error)) {
    static const char message[] = "veltrum: the main window was destroyed by another program\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
  }
  ++protocolErrors;
  char text[256];
  XGetErrorText(display, error->error_code, text, sizeof text);
  char request[128] = "an extension request";
  if (error->request_code < 128) {
    char code[16];
    std::snprintf(code, sizeof code, "%d", error->request_code);
    XGetErrorDatabaseText(display, "XRequest", code, "an unknown request", request, sizeof request);
  }
  std::fprintf(stderr, "veltrum: X error: %s in %s (major %d, minor %d, resource 0x%lx)\n", text,
               request, error->request_code, error->minor_code, error->resourceid);
  return 0;
}

// Xlib must not be called again once the connection is gone, so the message is prepared in
// advance and written with write(2).
int OnLostServer(Display*) {
  [[maybe_unused]] const ssize_t written =
      write(STDERR_FILENO, lostServerMessage, std::strlen(lostServerMessage));
  _exit(1);
}

}  // namespace

void InstallErrorHandlers(const std::string& displayName) {
  std::snprintf(lostServerMessage, sizeof lostServerMessage,
                "veltrum: lost the connection to the X server %s\n", displayName.c_str());
  XSetErrorHandler(OnProtocolError);
  XSetIOErrorHandler(OnLostServer);
}

int ProtocolErrorCount() {
  return protocolErrors;
}

}  // namespace ui::x11
