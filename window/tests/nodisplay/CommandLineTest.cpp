// The option table: what each argument asks for, the program's name in its messages, and the
// options that --help, the manual page and the README's section on the command line name, which
// must be the same.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ui/UpDown.h"
#include "window/CommandLine.h"

namespace veltrum {
namespace {

// Every row states all three results, so a row also checks that no display name or misuse text is
// left where none belongs. When --display is repeated, the last name wins.
TEST(CommandLine, EachArgumentAsksForWhatItSays) {
  const struct {
    std::vector<std::string> arguments;
    Request request;
    std::string display;
    std::string misuse;
  } cases[] = {
      {{}, Request::Window, "", ""},
      {{"--help"}, Request::Help, "", ""},
      {{"--version"}, Request::Version, "", ""},
      {{"--list"}, Request::List, "", ""},
      {{"--display", ":7"}, Request::Window, ":7", ""},
      {{"--display=host:7.1"}, Request::Window, "host:7.1", ""},
      {{"--display", ":7", "--display=:8"}, Request::Window, ":8", ""},
      // Whatever follows the name is the name, as getopt takes it.
      {{"--display", "--list"}, Request::Window, "--list", ""},
      {{"--list", "--display", ":7"}, Request::List, ":7", ""},
      // --help and --version answer at once; a misuse before them is reported first.
      {{"--help", "--bogus"}, Request::Help, "", ""},
      {{"--list", "--version", "stray"}, Request::Version, "", ""},
      {{"--bogus", "--help"}, Request::Misuse, "", "unknown option '--bogus'"},
      {{"-h"}, Request::Misuse, "", "unknown option '-h'"},
      {{"--help=yes"}, Request::Misuse, "", "unknown option '--help=yes'"},
      {{"--lis"}, Request::Misuse, "", "unknown option '--lis'"},
      {{"--displayx"}, Request::Misuse, "", "unknown option '--displayx'"},
      {{"--"}, Request::Misuse, "", "unknown option '--'"},
      {{"stray"}, Request::Misuse, "", "unexpected argument 'stray'"},
      {{"-"}, Request::Misuse, "", "unexpected argument '-'"},
      {{""}, Request::Misuse, "", "unexpected argument ''"},
      {{"--list", "squares.txt"}, Request::Misuse, "", "unexpected argument 'squares.txt'"},
      {{"--display"}, Request::Misuse, "", "option '--display' needs a display name"},
      {{"--display="}, Request::Misuse, "", "option '--display' needs a display name"},
      {{"--display", ""}, Request::Misuse, "", "option '--display' needs a display name"},
  };
  for (const auto& c : cases) {
    std::string shown;
    // The brackets make an empty argument visible in a failure, as " []".
    for (const std::string& argument : c.arguments) shown += " [" + argument + "]";
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.request, c.request) << shown;
    EXPECT_EQ(line.display, c.display) << shown;
    EXPECT_EQ(line.misuse, c.misuse) << shown;
  }
}

// The name is the part after the last slash or backslash, without ".exe" and with its capitals
// kept. An empty or null path gives "veltrum".
TEST(CommandLine, MessagesNameTheProgramAsItWasStarted) {
  const struct {
    const char* invokedAs;
    const char* name;
  } cases[] = {
      {"/usr/bin/veltrum", "veltrum"},
      {"./veltrum", "veltrum"},
      {"Z:\\build\\window\\Veltrum.exe", "Veltrum"},
      {"", "veltrum"},
      {nullptr, "veltrum"},
  };
  // A null pointer must not be streamed as a C string, so the failure message puts "(none)" in its
  // place.
  for (const auto& c : cases)
    EXPECT_EQ(ProgramName(c.invokedAs), c.name) << (c.invokedAs ? c.invokedAs : "(none)");
  EXPECT_EQ(MisuseText("veltrum", "unknown option '-x'"),
            "veltrum: unknown option '-x'; try 'veltrum --help'\n");
  EXPECT_EQ(VersionText(), "Veltrum " VELTRUM_VERSION "\n");
}

// The long options a text names, such as "--list" in "--list" or in the manual's "\-\-list".
std::set<std::string> OptionsNamedIn(std::string text) {
  // Drops the backslash of each "\-". The search resumes at the same position, which now holds the
  // dash: "\-\-list" becomes "-\-list", then "--list".
  for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
    text.erase(at, 1);
  std::set<std::string> options;
  for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at)) {
    // The name runs over lowercase letters only, so "--display=NAME" yields "--display".
    std::size_t end = at + 2;
    while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') ++end;
    // Two dashes with no letter after them, as in a ruled line, name no option.
    if (end > at + 2) options.insert(text.substr(at, end - at));
    // Moves on by at least the two dashes, so the loop ends even when no name followed.
    at = end;
  }
  return options;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  // A file that cannot be opened is reported here by its path; the caller then goes on with an
  // empty text.
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CommandLine, HelpTheManualPageAndTheReadmeNameTheOptionsThatParse) {
  const std::set<std::string> help = OptionsNamedIn(UsageText("veltrum"));
  // Pins the set itself. The other texts are compared with the help, so an option missing from all
  // of them alike would otherwise go unnoticed.
  EXPECT_EQ(help, (std::set<std::string>{"--display", "--help", "--list", "--version"}));
  for (const std::string& option : help) {
    // --display without a name counts as misuse, so it gets one here.
    const std::vector<std::string> arguments = option == "--display"
                                                   ? std::vector<std::string>{option, ":1"}
                                                   : std::vector<std::string>{option};
    EXPECT_NE(ParseCommandLine(arguments).request, Request::Misuse) << option;
  }
  EXPECT_EQ(OptionsNamedIn(FileText(VELTRUM_SOURCE_DIR "/packaging/veltrum.1.in")), help);
  const std::string readme = FileText(VELTRUM_SOURCE_DIR "/README.md");
  // The newlines on both sides match the whole heading line, not a mention of it within a
  // sentence.
  const std::size_t section = readme.find("\n## Command line\n");
  ASSERT_NE(section, std::string::npos) << "the README has no section on the command line";
  // The search for the next heading starts one character on, or it would find this section's own.
  // "\n### " does not match, so subsections stay included. If this is the last section, find
  // returns npos and the huge length that results makes substr run to the end of the text.
  EXPECT_EQ(OptionsNamedIn(readme.substr(section, readme.find("\n## ", section + 1) - section)),
            help);
}

// Every key that the arrows advertise to screen readers is named wherever the keys are listed.
TEST(CommandLine, HelpTheManualPageAndTheReadMesNameEveryKeyOfTheArrows) {
  ui::TUpDown arrows;
  ui::AccessibleTree tree;
  // Describes the arrows into a bare tree, with no window open. The node made by Add is the one
  // read back as Node(0).
  arrows.Describe(tree, tree.Add(-1, {}));
  const std::vector<std::string>& keys = tree.Node(0).actionKeys;
  // With no keys at all the loops below would check nothing and pass, so the count is checked
  // first.
  EXPECT_EQ(keys.size(), 4u);
  const std::pair<std::string, std::string> texts[] = {
      {"--help", UsageText("veltrum")},
      {"README.md", FileText(VELTRUM_SOURCE_DIR "/README.md")},
      {"veltrum.1.in", FileText(VELTRUM_SOURCE_DIR "/packaging/veltrum.1.in")},
      {"README.txt.in", FileText(VELTRUM_SOURCE_DIR "/packaging/windows/README.txt.in")}};
  // A plain, case-sensitive search through the whole text: each key must be spelled exactly as the
  // arrows advertise it, but may stand anywhere.
  for (const auto& [where, text] : texts)
    for (const std::string& key : keys)
      EXPECT_NE(text.find(key), std::string::npos) << where << key;
}

}  // namespace
}  // namespace veltrum
