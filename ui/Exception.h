// The class library's exception class, shown by the application's standard exception display.
#pragma once

#include <stdexcept>
#include <string>

namespace ui {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// The desktop cannot be reached (X11: the display cannot be opened; Wayland: no compositor
// answers; Windows: no window class or window can be made) or took the main window away. There
// is no window to show it in, so the program reports it with ui::ReportStartupFailure instead.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ui
