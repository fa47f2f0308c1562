// Veltrum.exe as a process under Windows: it opens as the program that starts it asks (a
// shortcut set to start minimized), and a posted quit message ends it with status 0.
#include <gtest/gtest.h>

#include <string>

#include "ui/win32/WindowsHeaders.h"

namespace {

// Where the build put the program, as Wine reaches it (drive Z: is the root of the host).
std::wstring ProgramPath() {
  const std::string path = "Z:" VELTRUM_EXECUTABLE;
  return std::wstring(path.begin(), path.end());
}

struct Search {
  DWORD process;
  HWND found;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process || !IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

// The program's visible top-level window, once it has one.
HWND WaitForWindow(const PROCESS_INFORMATION& process) {
  for (int tries = 0; tries < 400; ++tries) {
    Search search{process.dwProcessId, nullptr};
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    Sleep(25);
  }
  return nullptr;
}

TEST(Program, OpensAsItsStarterAsksAndEndsWithStatusZeroOnAPostedQuit) {
  const struct {
    const char* how;
    bool useShowWindow;
    WORD showWindow;
    bool minimized;
  } cases[] = {
      {"as usual", false, 0, false},
      {"from a shortcut set to start minimized", true, SW_SHOWMINNOACTIVE, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (c.useShowWindow) {
      startup.dwFlags = STARTF_USESHOWWINDOW;
      startup.wShowWindow = c.showWindow;
    }
    PROCESS_INFORMATION process{};
    std::wstring path = ProgramPath();
    ASSERT_TRUE(CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process))
        << "cannot start " << VELTRUM_EXECUTABLE;
    HWND window = WaitForWindow(process);
    EXPECT_NE(window, nullptr) << "no window";
    EXPECT_EQ(window != nullptr && IsIconic(window), c.minimized);

    PostThreadMessageW(process.dwThreadId, WM_QUIT, 0, 0);
    const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the quit message did not end the program";
    if (!ended) TerminateProcess(process.hProcess, 99);
    DWORD status = 99;
    GetExitCodeProcess(process.hProcess, &status);
    EXPECT_EQ(status, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

}  // namespace
