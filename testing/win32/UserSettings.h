// Changes to the user's desktop settings that a Windows test makes and takes back when it ends:
// system colours, the decimal character and whether focus rectangles always show.
#pragma once

#include <vector>

namespace ui::win32::testing {

// Sets system colours (COLOR_* index, 0x00BBGGRR value); the old ones come back at the end.
class ScopedSystemColors {
 public:
  ScopedSystemColors(const std::vector<int>& indexes, const std::vector<unsigned long>& values);
  ~ScopedSystemColors();
  ScopedSystemColors(const ScopedSystemColors&) = delete;
  ScopedSystemColors& operator=(const ScopedSystemColors&) = delete;

 private:
  std::vector<int> indexes_;
  std::vector<unsigned long> old_;
};

// Sets the decimal character of the user's locale.
class ScopedDecimalSeparator {
 public:
  explicit ScopedDecimalSeparator(const wchar_t* separator);
  ~ScopedDecimalSeparator();
  ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
  ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

 private:
  wchar_t old_[8] = {};
};

// Sets whether focus rectangles show at all times or only once the keyboard is used.
class ScopedKeyboardCues {
 public:
  explicit ScopedKeyboardCues(bool alwaysShown);
  ~ScopedKeyboardCues();
  ScopedKeyboardCues(const ScopedKeyboardCues&) = delete;
  ScopedKeyboardCues& operator=(const ScopedKeyboardCues&) = delete;

 private:
  int old_ = 0;
};

}  // namespace ui::win32::testing
