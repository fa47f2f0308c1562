/*
 * Swaps desktop settings in constructors and puts them back in destructors. Each guard reads the
 * current value before writing its own, so nested guards of one kind unwind properly in reverse
 * order. The colour and keyboard cue guards use the same helper for setting and restoring.
 */
#include "testing/win32/UserSettings.h"

#include "ui/win32/WindowsHeaders.h"

namespace ui::win32::testing {
namespace {

void SetColors(const std::vector<int>& indexes, const std::vector<unsigned long>& values) {
  // SetSysColors reads two parallel arrays, so both vectors must have the same length.
  const std::vector<COLORREF> colors(values.begin(), values.end());
  SetSysColors(static_cast<int>(indexes.size()), indexes.data(), colors.data());
}

void SetKeyboardCues(BOOL alwaysShown) {
  // This action takes the flag itself in the pointer argument, not its address. The final 0 leaves
  // the stored user profile unchanged.
  SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<void*>(INT_PTR{alwaysShown}), 0);
}

}  // namespace

ScopedSystemColors::ScopedSystemColors(const std::vector<int>& indexes,
                                       const std::vector<unsigned long>& values)
    : indexes_(indexes) {
  for (const int index : indexes_) old_.push_back(GetSysColor(index));
  SetColors(indexes_, values);
}

ScopedSystemColors::~ScopedSystemColors() {
  SetColors(indexes_, old_);
}

ScopedDecimalSeparator::ScopedDecimalSeparator(const wchar_t* separator) {
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_, 8);
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator);
}

ScopedDecimalSeparator::~ScopedDecimalSeparator() {
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, old_);
}

ScopedKeyboardCues::ScopedKeyboardCues(bool alwaysShown) {
  BOOL old = FALSE;
  SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &old, 0);
  old_ = old;
  SetKeyboardCues(alwaysShown);
}

ScopedKeyboardCues::~ScopedKeyboardCues() {
  SetKeyboardCues(old_);
}

}  // namespace ui::win32::testing
