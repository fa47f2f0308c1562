// The time a run of the main window takes as a test sees it from outside, and the time the run
// reports on its elapsed-time line, which must lie within it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "window/Unit1.h"

namespace veltrum::testing {

// The run reads its clock in whole milliseconds, so it may report up to one more than it took.
constexpr double kClockStep = 0.001;

// Started before the click on Start, read once the run has ended.
class RunStopwatch {
 public:
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The seconds on the elapsed-time line ("Elapsed time  0.1234 sec"), in plain decimals.
inline double ReportedSeconds() {
  const std::string& line = Form1->Label1.Caption();
  const std::string caption = "Elapsed time  ";
  EXPECT_EQ(line.rfind(caption, 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 4), " sec") << line;
  return std::stod(line.substr(caption.size()));
}

}  // namespace veltrum::testing
