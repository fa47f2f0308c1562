// Switches the numeric locale to German, whose decimal character is a comma: glibc calls it
// "de_DE.UTF-8", the Windows C runtime "de_DE".
#pragma once

#include <clocale>

namespace ui::x11::testing {

inline bool UseGermanNumbers() {
  return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
         std::setlocale(LC_NUMERIC, "de_DE") != nullptr;
}

}  // namespace ui::x11::testing
