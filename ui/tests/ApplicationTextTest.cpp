/*
 * Pins two text helpers of the application, each by a table of inputs and the exact text expected:
 * the title made from a path, and the sentence shown for an exception.
 */
#include <gtest/gtest.h>

#include "ui/Application.h"

namespace ui {
namespace {

// The first letter keeps its case: MAGIC.Squares.exe gives Magic, but vELTRUM gives veltrum.
TEST(ApplicationTitle, IsTheExecutableNameUpToItsFirstDotWithTheRestInLowerCase) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/local/bin/veltrum", "veltrum"}, {"C:\\Programs\\Veltrum.exe", "Veltrum"},
      {"/opt/MAGIC.Squares.exe", "Magic"},   {"relative/vELTRUM", "veltrum"},
      {"/dir.with.dots/Veltrum", "Veltrum"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TitleFromExecutablePath(c.path), c.title) << c.path;
}

// The last character decides: '-' is 45, just below '.' at 46, so "a-b-" stays as it is.
TEST(ExceptionDisplay, AppendsAFullStopOnlyAfterCharactersThatSortAfterIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"Out of memory", "Out of memory."},
      {"Done.", "Done."},
      {"Why?", "Why?."},   // '?' sorts after '.'
      {"Stop!", "Stop!"},  // '!' sorts before '.'
      {"a-b-", "a-b-"},
      {"1/2", "1/2."},
      {"caf\xc3\xa9", "caf\xc3\xa9."},  // a byte above 127 sorts after '.'
  };
  for (const auto& c : cases) EXPECT_EQ(ExceptionDisplayText(c.message), c.shown) << c.message;
}

}  // namespace
}  // namespace ui
