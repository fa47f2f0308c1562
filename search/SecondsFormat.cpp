#include "search/SecondsFormat.h"

namespace veltrum {

namespace {

constexpr int SignificantDigits = 4;
// Exponent form starts at 10^4 seconds, which is where 9999.5 s lands after rounding.
constexpr int FirstExponentPower = 4;

}  // namespace

std::string FormatSeconds(std::uint64_t milliseconds, std::string_view decimalSeparator) {
  if (milliseconds == 0) return "0";

  // The value is digits × 10^(power - digits.size() + 1) seconds, with power the decimal
  // exponent of its leading digit; milliseconds are 10^-3 seconds.
  std::string digits = std::to_string(milliseconds);
  int power = static_cast<int>(digits.size()) - 1 - 3;
  if (digits.size() > SignificantDigits) {
    const bool roundUp = digits[SignificantDigits] >= '5';
    digits.resize(SignificantDigits);
    if (roundUp) {
      int at = SignificantDigits - 1;
      while (at >= 0 && digits[at] == '9') digits[at--] = '0';
      if (at >= 0) {
        ++digits[at];
      } else {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++power;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text;
  if (power >= FirstExponentPower) {
    text += digits[0];
    if (digits.size() > 1) {
      text += decimalSeparator;
      text.append(digits, 1);
    }
    text += 'E';
    text += std::to_string(power);
  } else if (power < 0) {
    text = "0";
    text += decimalSeparator;
    text.append(static_cast<std::size_t>(-power - 1), '0');
    text += digits;
  } else {
    const std::size_t integerDigits = static_cast<std::size_t>(power) + 1;
    if (digits.size() <= integerDigits) {
      text = digits;
      text.append(integerDigits - digits.size(), '0');
    } else {
      text.assign(digits, 0, integerDigits);
      text += decimalSeparator;
      text.append(digits, integerDigits);
    }
  }
  return text;
}

}  // namespace veltrum
