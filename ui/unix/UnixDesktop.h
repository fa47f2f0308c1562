// What both Unix backends and their screen-reader bridge answer alike, whatever the display
// server.
#pragma once

#include <cstdint>
#include <string>

#include "ui/Platform.h"

namespace ui::unixdesktop {

// The full path of the running program, from /proc; empty when it cannot be read.
std::string ExecutablePath();
// The decimal character of the C library's numeric locale, which the program sets from the
// environment; its text is in the locale's encoding, UTF-8 on any current system.
std::string DecimalSeparator();
// Monotonic milliseconds, for timers and deadlines.
std::int64_t SteadyMs();
// The class library's key for an X keysym, the numbers X11 and xkbcommon share.
Key KeyOfKeysym(std::uint32_t keysym);
// Reads a wake descriptor (an eventfd) empty, once poll() has found it readable.
void DrainWake(int wakeFd);

}  // namespace ui::unixdesktop
