// The elapsed-time figure: whole milliseconds shown as seconds with four significant digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrum {

// Rounds milliseconds / 1000 exactly at the fourth significant digit, halves up; drops trailing
// zeros and a bare separator; from 9999.5 s on, writes exponent form such as "1.235E4".
std::string FormatSeconds(std::uint64_t milliseconds, std::string_view decimalSeparator);

}  // namespace veltrum
