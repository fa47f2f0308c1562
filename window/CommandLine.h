// The program's command line: the options it takes, what they ask for, and the texts of --help,
// --version and a misused option. Plain C++17: the backends meet it only through the entry routine.
#pragma once

#include <string>
#include <vector>

namespace veltrum {

// What the command line asks for: the window, or one of the answers given without it.
enum class Request { Window, Help, Version, List, Misuse };

struct CommandLine {
  Request request = Request::Window;
  std::string display;  // --display NAME; empty for the desktop's default
  std::string misuse;   // Request::Misuse: what was wrong, naming the argument
};

// Reads the arguments that follow the program's name. --help and --version answer at once, as
// they do in other programs, so whatever follows them is not read; the first misused argument
// ends the reading as well.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The program's name for its messages: the file name it was started by, without directory or
// extension, or "veltrum" when it was started without one.
std::string ProgramName(const char* invokedAs);
// --help's text for a program started as program.
std::string UsageText(const std::string& program);
// --version's text: the program's name and the version its packages carry.
std::string VersionText();
// The one line that a misused argument earns on standard error.
std::string MisuseText(const std::string& program, const std::string& misuse);

}  // namespace veltrum
