// Veltrum.exe's command line under Windows. With standard output and standard error redirected
// to files, each option answers there as on X11 (in Windows' text files, lines end in CR LF);
// with neither and no console to write to, the answer comes in a message box.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "testing/win32/ProgramProcess.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/WindowsHeaders.h"
#include "window/Answers.h"
#include "window/CommandLine.h"

namespace {

using ui::win32::testing::ProgramProcess;
using ui::win32::testing::StartOptions;
using ui::win32::testing::StartOutput;

constexpr int TimeLimitMs = 30000;  // a hang fails the test instead of stalling it

struct Outcome {
  long status = -1;  // -1: the program did not start, or it hung
  std::string output;
  std::string errors;
};

std::string WithCrLf(const std::string& text) {
  std::string result;
  for (char c : text) result += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return result;
}

// A file of this test process's own in the temporary folder: CTest runs the tests of this file
// side by side.
std::string TempPath(const char* name) {
  char directory[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, directory);
  return std::string(directory) + "veltrum-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file the started program inherits as one of its standard handles.
HANDLE InheritedFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The program started with arguments and the given standard output and errors (nullptr: none),
// without a console of its own or its starter's.
StartOptions Redirected(const std::string& arguments, HANDLE output, HANDLE errors) {
  StartOptions options;
  options.arguments = arguments;
  options.output = StartOutput::Redirected;
  options.standardOutput = output;
  options.standardErrors = errors;
  return options;
}

Outcome RunRedirected(const std::string& arguments) {
  const std::string outputPath = TempPath("output.txt");
  const std::string errorsPath = TempPath("errors.txt");
  const HANDLE output = InheritedFile(outputPath);
  const HANDLE errors = InheritedFile(errorsPath);
  Outcome outcome;
  if (output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE) {
    ProgramProcess program(VELTRUM_EXECUTABLE, Redirected(arguments, output, errors));
    EXPECT_TRUE(program.Started()) << arguments;
    outcome.status = program.WaitForExit(TimeLimitMs);
  }
  CloseHandle(output);
  CloseHandle(errors);
  outcome.output = FileText(outputPath);
  outcome.errors = FileText(errorsPath);
  return outcome;
}

TEST(CommandLineWindows, EachOptionAnswersInTheFilesItsOutputIsRedirectedTo) {
  const std::string usage = WithCrLf(veltrum::UsageText("Veltrum"));
  const std::string list = WithCrLf(veltrum::SquareListText());
  const std::string version = WithCrLf(veltrum::VersionText());
  const struct {
    const char* arguments;
    long status;
    std::string output;
    std::string errors;
  } cases[] = {
      {"--help", 0, usage, ""},
      {"--version", 0, version, ""},
      {"--list", 0, list, ""},
      {"--display=:5 --list", 0, list, ""},
      {"--help --bogus", 0, usage, ""},
      {"--bogus", 2, "", "Veltrum: unknown option '--bogus'; try 'Veltrum --help'\r\n"},
      {"--list squares.txt", 2, "",
       "Veltrum: unexpected argument 'squares.txt'; try 'Veltrum --help'\r\n"},
      {"--display", 2, "",
       "Veltrum: option '--display' needs a display name; try 'Veltrum --help'\r\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunRedirected(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments;
    EXPECT_EQ(outcome.output, c.output) << c.arguments;
    EXPECT_EQ(outcome.errors, c.errors) << c.arguments;
  }
}

TEST(CommandLineWindows, ListEndsQuietlyWhenItsReaderGoes) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_TRUE(CreatePipe(&reader, &writer, &inherit, 0));
  SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
  const std::string errorsPath = TempPath("errors.txt");
  const HANDLE errors = InheritedFile(errorsPath);
  ProgramProcess program(VELTRUM_EXECUTABLE, Redirected("--list", writer, errors));
  ASSERT_TRUE(program.Started());
  CloseHandle(writer);
  CloseHandle(errors);
  // Reads the first line, as "head -n 1" does, and goes.
  std::string line;
  char c = 0;
  DWORD read = 0;
  while (ReadFile(reader, &c, 1, &read, nullptr) && read == 1 && c != '\n') line += c;
  CloseHandle(reader);
  EXPECT_EQ(line, "1 14 15 4 6 12 9 7 11 5 8 10 16 3 2 13\r");
  EXPECT_EQ(program.WaitForExit(TimeLimitMs), 1);
  EXPECT_EQ(FileText(errorsPath), "");
}

std::wstring TextOf(HWND window) {
  wchar_t text[2048] = {};
  GetWindowTextW(window, text, 2048);
  return text;
}

TEST(CommandLineWindows, WithoutAnOutputTheAnswerComesInAMessageBox) {
  const struct {
    const char* arguments;
    std::string text;
    long status;
  } cases[] = {
      {"--help", veltrum::UsageText("Veltrum"), 0},
      {"--version", veltrum::VersionText(), 0},
      {"--bogus", veltrum::MisuseText("Veltrum", "unknown option '--bogus'"), 2},
      // Nowhere to write the squares to: the user learns how to give them a place.
      {"--list", "--list needs an output: redirect it to a file or a pipe\n", 1},
  };
  for (const auto& c : cases) {
    ProgramProcess program(VELTRUM_EXECUTABLE, Redirected(c.arguments, nullptr, nullptr));
    ASSERT_TRUE(program.WaitForWindow(TimeLimitMs)) << c.arguments;
    const auto box = static_cast<HWND>(program.Window());
    wchar_t className[16] = {};
    GetClassNameW(box, className, 16);
    EXPECT_EQ(std::wstring(className), L"#32770") << c.arguments << ": not a message box";
    EXPECT_EQ(TextOf(box), L"Veltrum") << c.arguments;
    // A message box shows its text in the static control with the identifier 0xFFFF.
    std::wstring shown = TextOf(GetDlgItem(box, 0xFFFF));
    EXPECT_EQ(shown, ui::win32::WideFromUtf8(c.text.substr(0, c.text.size() - 1))) << c.arguments;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.WaitForExit(TimeLimitMs), c.status) << c.arguments;
  }
}

}  // namespace
