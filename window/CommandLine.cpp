/*
 * Turns the arguments into one CommandLine value and builds the texts that answer it.
 * ParseCommandLine reads from left to right and returns early for help, version or the first
 * misuse, so an earlier argument wins over a later one of these. Misuse is stored as a bare
 * phrase, to which MisuseText later adds the program's name and a hint.
 */
#include "window/CommandLine.h"

#include <string_view>

#include "ui/Application.h"

namespace veltrum {

namespace {

constexpr std::string_view DisplayOption = "--display";

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Starts from a fresh CommandLine, so a display or request read before the mistake is dropped.
CommandLine Misused(std::string misuse) {
  CommandLine line;
  line.request = Request::Misuse;
  line.misuse = std::move(misuse);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "--version") {
      line.request = argument == "--help" ? Request::Help : Request::Version;
      return line;
    }
    if (argument == "--list") {
      line.request = Request::List;
      // Reading goes on, so "--list --help" still gives the help and "--list x" is a misuse. This
      // also skips the display check below, which would reject --list while no display is set.
      continue;
    }
    if (argument == DisplayOption) {
      // The next argument is taken whatever it looks like: "--display --help" names a display
      // "--help". As the last argument, the option leaves the name empty.
      line.display = i + 1 < arguments.size() ? arguments[++i] : std::string();
    } else if (argument.substr(0, DisplayOption.size() + 1) == "--display=") {
      line.display = argument.substr(DisplayOption.size() + 1);
    } else if (argument.size() > 1 && argument[0] == '-') {
      // Named as typed ("--help=x" too); "-" alone is an argument, not an option.
      return Misused("unknown option " + Quoted(argument));
    } else {
      return Misused("unexpected argument " + Quoted(argument));
    }
    // Catches "--display" at the end, "--display=" and an empty name given as its own argument.
    if (line.display.empty())
      return Misused("option " + Quoted(DisplayOption) + " needs a display name");
  }
  return line;
}

std::string ProgramName(const char* invokedAs) {
  // A std::string must not be built from a null pointer, so null becomes an empty name, which then
  // falls back to "veltrum".
  const std::string name =
      invokedAs != nullptr ? ui::TitleFromExecutablePath(invokedAs) : std::string();
  return name.empty() ? "veltrum" : name;
}

// Lines short enough for a message box, which wraps longer ones again.
std::string UsageText(const std::string& program) {
  return "Usage: " + program + " [--display NAME]\n" + "  or:  " + program +
         " --list\n"
         "Finds the 880 essentially different magic\n"
         "squares of order 4 and shows them in a window.\n"
         "\n"
         "  --display NAME  on X11, the display to open the\n"
         "                  window on instead of $DISPLAY\n"
         "  --list          print the 880 squares, one a\n"
         "                  line in the window's order\n"
         "                  (each row by row), and exit\n"
         "  --help          print this help and exit\n"
         "  --version       print the version and exit\n"
         "\n"
         "In the window, wherever the focus is:\n"
         "  Alt+Left, Alt+Right  the previous, next square\n"
         "  Alt+Home, Alt+End    the first, last square\n"
         "\n"
         "On Linux the window opens through Wayland where\n"
         "a compositor answers ($WAYLAND_DISPLAY, else\n"
         "wayland-0), otherwise through X11 ($DISPLAY);\n"
         "--display means X11. VELTRUM_BACKEND=wayland\n"
         "or VELTRUM_BACKEND=x11 in the environment\n"
         "chooses that one.\n"
         "\n"
         "Exit status: 0 when done, 1 when the program\n"
         "cannot start or write its output, 2 when the\n"
         "command line is wrong.\n";
}

std::string VersionText() {
  // VELTRUM_VERSION must be a string literal, since the compiler joins it with its neighbours.
  return "Veltrum " VELTRUM_VERSION "\n";
}

std::string MisuseText(const std::string& program, const std::string& misuse) {
  // For program "veltrum" and an option "-x" this gives: veltrum: unknown option '-x'; try
  // 'veltrum --help'
  return program + ": " + misuse + "; try '" + program + " --help'\n";
}

}  // namespace veltrum
