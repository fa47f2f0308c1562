// Finds the accessibility bus, only when assistive technology is on: AT_SPI_BUS_ADDRESS, else
// org.a11y.Bus on the session bus, whose org.a11y.Status says whether anything listens.
#pragma once

#include <string>

namespace ui::x11::atspi {

// The address of the accessibility bus, or an empty string when there is none to use: no session
// bus, no accessibility bus service, or assistive technology switched off.
std::string FindAccessibilityBus();

}  // namespace ui::x11::atspi
