// The browser's side of the program's process services (ui/ProcessServices.h). A page has no
// command line, no display to choose and no text streams of its own: what the program writes to
// standard output and standard error goes to the browser's console, and under Node to the terminal.
#include "ui/ProcessServices.h"

#include <cstdio>

namespace ui {

// A page has one display, the page itself.
void UseDisplay(const std::string&) {}

void ReportStartupFailure(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.empty() ? "veltrum" : title.c_str(), text.c_str());
}

TextStreams ConnectTextStreams() {
  return {true, true};
}

// The console takes whatever is written; there is no pipe whose reader could go.
bool OutputReaderGone(int) {
  return false;
}

void ShowTextBox(const std::string&, const std::string& text) {
  std::fputs(text.c_str(), stdout);
}

}  // namespace ui
