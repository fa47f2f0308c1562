// Process-wide Xlib error handlers: protocol errors are reported and counted, a lost server ends
// the program with one line on standard error.
#pragma once

#include <string>

namespace ui::x11 {

// displayName is quoted already, or a note that DISPLAY is not set.
void InstallErrorHandlers(const std::string& displayName);

}  // namespace ui::x11
