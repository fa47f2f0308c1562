// CreateProcessW, EnumWindows and GetPixel on the window's DC.
#include "ui/win32/testing/ProgramProcess.h"

#include "ui/win32/Utf16.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32::testing {

namespace {

// Starts a process and polls for its windows from outside. Both waits enumerate the top-level
// windows through MatchWindow until one fits, the process ends or the deadline passes, and
// remember the window found. Close needs that window and does nothing before a successful wait,
// whereas PostQuit and WaitForExit need just the started process. After a failed start process_
// stays null, and the waits give up at once.
struct WindowSearch {
  DWORD processId;
  const std::wstring* title;  // nullptr: any title
  HWND found;
};

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so the first match
// wins.
BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
  if (search.title != nullptr) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (*search.title != title) return TRUE;
  }
  search.found = window;
  return FALSE;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::string& path, StartShow show) {
  const std::wstring application = WideFromUtf8(path);
  // The quotes keep a path with spaces together as one argument. CreateProcessW may write into the
  // command line, so it gets a buffer of its own.
  std::wstring commandLine = L"\"" + application + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  switch (show) {
    case StartShow::AsUsual:
      break;
    case StartShow::Minimized:
      // Windows ignores wShowWindow unless this flag is set.
      startup.dwFlags = STARTF_USESHOWWINDOW;
      startup.wShowWindow = SW_SHOWMINNOACTIVE;
      break;
  }
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &info))
    return;
  // The thread's id is enough for PostQuit; the process handle stays open until the destructor.
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
  threadId_ = info.dwThreadId;
}

ProgramProcess::~ProgramProcess() {
  if (process_ == nullptr) return;
  // A timeout of zero just asks whether the process still runs. TerminateProcess returns before
  // the process is gone, hence the bounded wait after it.
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

bool ProgramProcess::WaitForWindow(int timeoutMs) {
  if (process_ == nullptr) return false;
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  WindowSearch search{processId_, nullptr, nullptr};
  while (GetTickCount64() < deadline) {
    search.found = nullptr;
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      window_ = search.found;
      return true;
    }
    // Doubles as the pause between two tries, and ends the wait early when the program exits
    // without showing a window.
    if (WaitForSingleObject(process_, 25) == WAIT_OBJECT_0) return false;
  }
  return false;
}

bool ProgramProcess::WaitForPaintedWindow(const std::string& title, Color background,
                                          int timeoutMs) {
  if (process_ == nullptr) return false;
  const COLORREF wanted = RGB(background.r, background.g, background.b);
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  const std::wstring wideTitle = WideFromUtf8(title);
  WindowSearch search{processId_, &wideTitle, nullptr};
  while (GetTickCount64() < deadline) {
    search.found = nullptr;
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) {
      HDC dc = GetDC(search.found);
      // A pixel that cannot be read gives CLR_INVALID, which equals no RGB value, so the loop
      // tries again.
      const COLORREF pixel = GetPixel(dc, 2, 2);
      ReleaseDC(search.found, dc);
      if (pixel == wanted) {
        window_ = search.found;
        return true;
      }
    }
    if (WaitForSingleObject(process_, 50) == WAIT_OBJECT_0) return false;
  }
  return false;
}

void ProgramProcess::Close() {
  if (window_ != nullptr) PostMessageW(static_cast<HWND>(window_), WM_CLOSE, 0, 0);
}

void ProgramProcess::PostQuit() {
  if (process_ != nullptr) PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
}

long ProgramProcess::WaitForExit(int timeoutMs) {
  if (process_ == nullptr ||
      WaitForSingleObject(process_, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0)
    return -1;
  DWORD status = 0;
  GetExitCodeProcess(process_, &status);
  return static_cast<long>(status);
}

}  // namespace ui::win32::testing
