#include "window/tests/win32/ProgramUnderTest.h"

#include <vector>

namespace veltrum::testing {
namespace {

// The program lies where the build puts it, relative to the test program (VELTRUM_PROGRAM).
std::wstring ProgramPath() {
  std::vector<wchar_t> path(MAX_PATH * 4);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring self(path.data(), length);
  std::wstring program = self.substr(0, self.find_last_of(L"\\/") + 1);
  for (const char* c = VELTRUM_PROGRAM; *c != '\0'; ++c)
    program += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  return program;
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK TakeWindowOfProcess(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

ProgramUnderTest::ProgramUnderTest() {
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  std::wstring commandLine = L"\"" + ProgramPath() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process_))
    return;
  WaitFor(
      [this] {
        Search search{process_.dwProcessId, nullptr};
        EnumWindows(TakeWindowOfProcess, reinterpret_cast<LPARAM>(&search));
        window_ = search.found;
        return window_ != nullptr;
      },
      20000);
}

ProgramUnderTest::~ProgramUnderTest() {
  if (process_.hProcess != nullptr) {
    if (!Close(10000)) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  CoUninitialize();
}

bool ProgramUnderTest::Close(DWORD timeoutMs) {
  if (process_.hProcess == nullptr) return false;
  if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
  return WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

POINT ProgramUnderTest::ClientOrigin() const {
  POINT origin{0, 0};
  ClientToScreen(window_, &origin);
  return origin;
}

}  // namespace veltrum::testing
