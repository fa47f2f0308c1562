// The process services of Linux (ui/ProcessServices.h), the same whichever backend the choice
// opens: the program's lines go to standard error, and its text streams are the ones it was
// given.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ui/ProcessServices.h"

namespace ui {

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
