// What the program answers without opening a window: its help, its version, the 880 squares as
// text, and a misused command line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "window/CommandLine.h"

namespace veltrum {

// The squares as --list prints them: one a line in the order the search stores them, each its 16
// numbers row by row, separated by single spaces. Runs the search that the window runs.
std::string SquareListText();

// Writes text to out and flushes it. Returns 0, or 1 when it could not be written: then errors
// gets one line saying why, unless the reader went away (a closed pipe), which ends it quietly.
int WriteText(std::FILE* out, std::FILE* errors, const std::string& program, std::string_view text);

// Answers a command line that asks for no window; returns the exit status: 0, 1 when the
// answer could not be given, 2 for a misused command line.
int AnswerWithoutWindow(const CommandLine& line, const std::string& program);

}  // namespace veltrum
