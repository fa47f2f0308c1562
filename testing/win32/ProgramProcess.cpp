// CreateProcessW, EnumWindows and GetPixel on the window's DC.
#include "testing/win32/ProgramProcess.h"

#include <functional>

#include "ui/win32/Utf16.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32::testing {

namespace {

struct WindowSearch {
  // Windows are matched by process id, so the search needs no handle and no window class name.
  DWORD processId;
  const std::wstring* title;  // nullptr: any title
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // TRUE lets EnumWindows go on to the next top-level window. Hidden windows are passed over, so a
  // window the program has created but not yet shown does not count.
  if (owner != search.processId || !IsWindowVisible(window)) return TRUE;
  if (search.title != nullptr) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    if (*search.title != title) return TRUE;
  }
  // FALSE ends the enumeration, so the first match is kept and later ones are not looked at.
  search.found = window;
  return FALSE;
}

// Waits at most timeoutMs for a visible top-level window of the process, with this title unless
// it is nullptr, for which ready holds; nullptr when none comes, or the process ends first.
HWND WindowOf(HANDLE process, DWORD processId, const std::wstring* title,
              const std::function<bool(HWND)>& ready, int timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
  WindowSearch search{processId, title, nullptr};
  while (GetTickCount64() < deadline) {
    // Each pass starts afresh, since a window seen in an earlier pass may be gone by now.
    search.found = nullptr;
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr && ready(search.found)) return search.found;
    // This wait is also the pause between two passes: it takes 25 ms while the process runs, but
    // returns at once when it ends, so a program that fails early does not use up the timeout.
    if (WaitForSingleObject(process, 25) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

// Sets variables in this process's environment while it lives, for a program started meanwhile
// to inherit, and then puts back what was there. Windows itself replaces a variable of the same
// name, whatever its case, and keeps the environment sorted as programs expect it.
class ScopedVariables {
 public:
  explicit ScopedVariables(const std::vector<std::pair<std::string, std::string>>& variables) {
    for (const auto& [name, value] : variables) {
      const std::wstring wideName = WideFromUtf8(name);
      const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
      std::wstring old(size, L'\0');
      // The first call gives the size with the terminating null, the second the length without it,
      // so the resize drops the null. A size of 0 means that the variable is not set; an empty one
      // gives 1.
      if (size > 0) old.resize(GetEnvironmentVariableW(wideName.c_str(), old.data(), size));
      saved_.push_back({wideName, old, size > 0});
      SetEnvironmentVariableW(wideName.c_str(), WideFromUtf8(value).c_str());
    }
  }
  ~ScopedVariables() {
    // Going backwards matters when a name is listed twice: with A=1 set to 2 and then 3, the saved
    // values are 1 and 2, and restoring 2 first leaves A at 1. A null value removes a variable
    // that was not there before.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      SetEnvironmentVariableW(it->name.c_str(), it->had ? it->value.c_str() : nullptr);
  }
  ScopedVariables(const ScopedVariables&) = delete;
  ScopedVariables& operator=(const ScopedVariables&) = delete;

 private:
  struct Saved {
    std::wstring name, value;
    bool had;
  };
  std::vector<Saved> saved_;
};

}  // namespace

ProgramProcess::ProgramProcess(const std::string& path, const StartOptions& options) {
  const std::wstring application = WideFromUtf8(path);
  // The quotes keep a path with spaces together as the program's first argument.
  std::wstring commandLine = L"\"" + application + L"\"";
  if (!options.arguments.empty()) commandLine += L" " + WideFromUtf8(options.arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  switch (options.show) {
    case StartShow::AsUsual:
      break;
    case StartShow::Minimized:
      startup.dwFlags |= STARTF_USESHOWWINDOW;
      startup.wShowWindow = SW_SHOWMINNOACTIVE;
      break;
  }
  DWORD flags = 0;
  switch (options.output) {
    case StartOutput::Own:
    case StartOutput::Shared:
      break;
    case StartOutput::Redirected:
      startup.dwFlags |= STARTF_USESTDHANDLES;
      startup.hStdOutput = options.standardOutput;
      startup.hStdError = options.standardErrors;
      flags |= DETACHED_PROCESS;
      break;
  }
  const BOOL inherit = options.output == StartOutput::Own ? FALSE : TRUE;
  PROCESS_INFORMATION info{};
  {
    // The null environment argument below makes the program copy this process's environment during
    // the call, so the variables need to last only for this block. On failure process_ stays null,
    // which the other methods check.
    const ScopedVariables variables(options.environment);
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, inherit, flags,
                        nullptr, nullptr, &startup, &info))
      return;
  }
  CloseHandle(info.hThread);
  // Holding this handle until the destructor also keeps Windows from giving the process id to
  // another process, which the window search relies on.
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
  threadId_ = info.dwThreadId;
}

ProgramProcess::~ProgramProcess() {
  if (process_ == nullptr) return;
  if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 1);
    // TerminateProcess only starts the ending, so this waits up to five seconds for the process to
    // be gone.
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
}

bool ProgramProcess::WaitForWindow(int timeoutMs) {
  if (process_ == nullptr) return false;
  const auto any = [](HWND) { return true; };
  // The result replaces any window found earlier, so after a failed wait Close does nothing.
  window_ = WindowOf(process_, processId_, nullptr, any, timeoutMs);
  return window_ != nullptr;
}

bool ProgramProcess::WaitForPaintedWindow(const std::string& title, Color background,
                                          int timeoutMs) {
  if (process_ == nullptr) return false;
  const COLORREF wanted = RGB(background.r, background.g, background.b);
  const std::wstring wideTitle = WideFromUtf8(title);
  const auto painted = [wanted](HWND window) {
    HDC dc = GetDC(window);
    // The point is in client coordinates. GetPixel gives CLR_INVALID outside the visible area,
    // which equals no RGB value, so the polling goes on.
    const COLORREF pixel = GetPixel(dc, 2, 2);
    ReleaseDC(window, dc);
    return pixel == wanted;
  };
  window_ = WindowOf(process_, processId_, &wideTitle, painted, timeoutMs);
  return window_ != nullptr;
}

void ProgramProcess::Close() {
  // Posting returns at once; WaitForExit tells whether the program really ended.
  if (window_ != nullptr) PostMessageW(static_cast<HWND>(window_), WM_CLOSE, 0, 0);
}

void ProgramProcess::PostQuit() {
  // This needs no window, but the thread must already have a message queue, as it does once it has
  // created a window.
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
