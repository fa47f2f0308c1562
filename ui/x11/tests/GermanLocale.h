// Switches the numeric locale to German, whose decimal character is a comma: glibc calls it
// "de_DE.UTF-8", the Windows C runtime "de_DE". The test setup makes the locale, so a machine
// without it fails the tests that need it rather than skipping them.
#pragma once

#include <gtest/gtest.h>

#include <clocale>

namespace ui::x11::testing {

inline ::testing::AssertionResult UseGermanNumbers() {
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
      std::setlocale(LC_NUMERIC, "de_DE") != nullptr)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the de_DE.UTF-8 locale is missing; scripts/install-deps.sh test makes it";
}

}  // namespace ui::x11::testing
