// Veltrum.exe's command line under Windows. With standard output and standard error redirected
// to files, each option answers there as on X11 (in Windows' text files, lines end in CR LF);
// with neither and no console to write to, the answer comes in a message box.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ui/win32/Utf16.h"
#include "ui/win32/WindowsHeaders.h"
#include "window/Answers.h"
#include "window/CommandLine.h"

namespace {

constexpr DWORD TimeLimitMs = 30000;  // a hang fails the test instead of stalling it

struct Outcome {
  DWORD status = 0xFFFFFFFF;
  std::string output;
  std::string errors;
};

std::string WithCrLf(const std::string& text) {
  std::string result;
  for (char c : text) result += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return result;
}

std::string TempPath(const char* name) {
  char directory[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, directory);
  return std::string(directory) + name;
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

// Starts the program with arguments and the given standard handles (none: null), without a
// console of its own or its starter's.
PROCESS_INFORMATION Start(const std::string& arguments, HANDLE output, HANDLE errors) {
  std::wstring commandLine = L"\"" + ui::win32::WideFromUtf8(VELTRUM_EXECUTABLE) + L"\" " +
                             ui::win32::WideFromUtf8(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS,
                             nullptr, nullptr, &startup, &process))
      << arguments;
  return process;
}

DWORD Finish(const PROCESS_INFORMATION& process) {
  DWORD status = 0xFFFFFFFF;
  if (WaitForSingleObject(process.hProcess, TimeLimitMs) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the program hung";
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 5000);
  }
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}

Outcome RunRedirected(const std::string& arguments) {
  const std::string outputPath = TempPath("veltrum-output.txt");
  const std::string errorsPath = TempPath("veltrum-errors.txt");
  const HANDLE output = InheritedFile(outputPath);
  const HANDLE errors = InheritedFile(errorsPath);
  Outcome outcome;
  if (output != INVALID_HANDLE_VALUE && errors != INVALID_HANDLE_VALUE)
    outcome.status = Finish(Start(arguments, output, errors));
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
    DWORD status;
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
  const std::string errorsPath = TempPath("veltrum-errors.txt");
  const HANDLE errors = InheritedFile(errorsPath);
  const PROCESS_INFORMATION process = Start("--list", writer, errors);
  CloseHandle(writer);
  CloseHandle(errors);
  // Reads the first line, as "head -n 1" does, and goes.
  std::string line;
  char c = 0;
  DWORD read = 0;
  while (ReadFile(reader, &c, 1, &read, nullptr) && read == 1 && c != '\n') line += c;
  CloseHandle(reader);
  EXPECT_EQ(line, "1 14 15 4 6 12 9 7 11 5 8 10 16 3 2 13\r");
  EXPECT_EQ(Finish(process), 1u);
  EXPECT_EQ(FileText(errorsPath), "");
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK FindMessageBox(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (process != search->process || !IsWindowVisible(window) ||
      std::wstring(className) != L"#32770")
    return TRUE;
  search->found = window;
  return FALSE;
}

HWND WaitForMessageBox(DWORD process) {
  for (DWORD waited = 0; waited < TimeLimitMs; waited += 25) {
    Search search{process, nullptr};
    EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    Sleep(25);
  }
  return nullptr;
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
    DWORD status;
  } cases[] = {
      {"--help", veltrum::UsageText("Veltrum"), 0},
      {"--version", veltrum::VersionText(), 0},
      {"--bogus", veltrum::MisuseText("Veltrum", "unknown option '--bogus'"), 2},
      // Nowhere to write the squares to: the user learns how to give them a place.
      {"--list", "--list needs an output: redirect it to a file or a pipe\n", 1},
  };
  for (const auto& c : cases) {
    const PROCESS_INFORMATION process = Start(c.arguments, nullptr, nullptr);
    const HWND box = WaitForMessageBox(process.dwProcessId);
    ASSERT_NE(box, nullptr) << c.arguments;
    EXPECT_EQ(TextOf(box), L"Veltrum") << c.arguments;
    // A message box shows its text in the static control with the identifier 0xFFFF.
    std::wstring shown = TextOf(GetDlgItem(box, 0xFFFF));
    EXPECT_EQ(shown, ui::win32::WideFromUtf8(c.text.substr(0, c.text.size() - 1))) << c.arguments;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Finish(process), c.status) << c.arguments;
  }
}

}  // namespace
