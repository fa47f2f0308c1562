// An Xvfb of a test's own, on a display number that the server picks itself (-displayfd), so
// that tests and parallel test runs never fight over a fixed number.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ui::x11::testing {

class PrivateXServer {
 public:
  // Starts Xvfb with these arguments after the display (for example "-screen", "0",
  // "320x240x24") and waits until it accepts connections. Started() is false when it did not.
  explicit PrivateXServer(const std::vector<std::string>& arguments);
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool Started() const { return pid_ > 0 && !display_.empty(); }
  const std::string& Display() const { return display_; }  // ":N"
  // Ends the server now, as a crash or a lost link would.
  void Kill();

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace ui::x11::testing
