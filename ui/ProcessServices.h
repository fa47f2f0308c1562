// The process services: what is one per operating system, not per display system (the choice
// of the display, the lines and boxes for a program that cannot start or has no window, the text
// streams). Implemented once for Linux (ui/linux/, whichever Unix backend it chooses), once for
// Windows (ui/win32/), and next for the browser.
#pragma once

#include <memory>
#include <string>

#include "ui/Platform.h"

namespace ui {

// Chooses the display that OpenPlatform connects to instead of the desktop's default; on Linux
// an X display name, as the DISPLAY variable would give it, which opens X11. Windows has one
// desktop and ignores it.
void UseDisplay(const std::string& name);

// Connects to the desktop: on Linux through the backend that ui/linux/ chooses. Throws
// ui::PlatformError (ui/Exception.h) when there is none (on Linux: neither a Wayland compositor
// nor an X display).
std::unique_ptr<Platform> OpenPlatform();

// Tells the user that the program cannot start (no display, no window, no font), where there may
// be no platform to show it with. Linux writes one line, "program: text", on standard error; a
// Windows program has none, so there it is a message box with the stop icon, captioned title.
void ReportStartupFailure(const std::string& title, const std::string& text);

// Which of standard output and standard error reach the user in a run without a window.
struct TextStreams {
  bool output = false;
  bool errors = false;
};
// Readies standard output and standard error for a run without a window (--help, --list, ...).
// Linux takes them as they were given. A Windows program for the desktop has no console of its
// own: it keeps the ones it was given (a redirection or a pipe) and sends the others to the
// console of the command prompt it was started from, if there is one.
TextStreams ConnectTextStreams();
// Whether a write to standard output that failed with error (an errno value, read at once) went
// to a pipe whose reader has gone, which ends a program quietly. Windows reports it as its own
// error rather than as EPIPE.
bool OutputReaderGone(int error);
// Shows text where there is no standard output to write it to: on Windows a message box with the
// information icon, captioned title.
void ShowTextBox(const std::string& title, const std::string& text);

}  // namespace ui
