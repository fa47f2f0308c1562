// ProgramProcess, the tests' way to start another program: the program gets the arguments, the
// variables on top of this process's environment (which stays as it was) and the standard output
// it is given, and its exit status comes back. The program here is the system's command
// interpreter, which lists the variables it has.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/win32/ProgramProcess.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32::testing {
namespace {

std::string CommandInterpreter() {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  return Utf8FromWide(std::wstring(system) + L"\\cmd.exe");
}

// A variable of this process, or "(none)".
std::string Variable(const wchar_t* name) {
  wchar_t value[256] = {};
  return GetEnvironmentVariableW(name, value, 256) > 0 ? Utf8FromWide(value) : "(none)";
}

// Everything written into the pipe until its last writer closes it.
std::string ReadToEnd(HANDLE reader) {
  std::string text;
  char chunk[256];
  DWORD read = 0;
  while (ReadFile(reader, chunk, sizeof chunk, &read, nullptr) && read > 0)
    text.append(chunk, read);
  return text;
}

TEST(ProgramProcess, GivesTheProgramItsArgumentsVariablesAndOutputAndReadsItsExitStatus) {
  // Two variables of this process: one the program keeps, one it gets a new value of.
  SetEnvironmentVariableW(L"PROCESS_TEST_KEPT", L"as it is");
  SetEnvironmentVariableW(L"PROCESS_TEST_REPLACED", L"old");
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string listed;  // what "set PROCESS_TEST_" prints
  } cases[] = {
      {"none set", {}, "PROCESS_TEST_KEPT=as it is\r\nPROCESS_TEST_REPLACED=old\r\n"},
      {"a new one",
       {{"PROCESS_TEST_NEW", "1"}},
       "PROCESS_TEST_KEPT=as it is\r\nPROCESS_TEST_NEW=1\r\nPROCESS_TEST_REPLACED=old\r\n"},
      // Windows' names know no case: the old value goes, the name as given stays.
      {"one of this process's, in other letters",
       {{"Process_Test_Replaced", "new"}},
       "PROCESS_TEST_KEPT=as it is\r\nProcess_Test_Replaced=new\r\n"},
      {"two",
       {{"PROCESS_TEST_REPLACED", "b"}, {"PROCESS_TEST_ADDED", "a"}},
       "PROCESS_TEST_ADDED=a\r\nPROCESS_TEST_KEPT=as it is\r\nPROCESS_TEST_REPLACED=b\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(CreatePipe(&reader, &writer, &inherit, 0));
    SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    StartOptions options;
    options.arguments = "/c set PROCESS_TEST_& exit 3";
    options.environment = c.variables;
    options.output = StartOutput::Redirected;
    options.standardOutput = writer;
    ProgramProcess program(CommandInterpreter(), options);
    CloseHandle(writer);
    EXPECT_TRUE(program.Started());
    EXPECT_EQ(ReadToEnd(reader), c.listed);
    CloseHandle(reader);
    EXPECT_EQ(program.WaitForExit(10000), 3);
    // This process's own variables are as they were.
    EXPECT_EQ(Variable(L"PROCESS_TEST_KEPT"), "as it is");
    EXPECT_EQ(Variable(L"PROCESS_TEST_REPLACED"), "old");
    EXPECT_EQ(Variable(L"PROCESS_TEST_NEW"), "(none)");
    EXPECT_EQ(Variable(L"PROCESS_TEST_ADDED"), "(none)");
  }
  SetEnvironmentVariableW(L"PROCESS_TEST_KEPT", nullptr);
  SetEnvironmentVariableW(L"PROCESS_TEST_REPLACED", nullptr);
}

}  // namespace
}  // namespace ui::win32::testing
