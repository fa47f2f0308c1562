// The Win32 platform: makes windows and fonts, and waits for events with
// MsgWaitForMultipleObjectsEx so that a timeout can end the wait. Window procedures queue the
// events they translate; WaitEvent translates and dispatches messages until one is queued, and
// hands out WM_QUIT as the end of the program. After a screen reader's action the user's input
// goes first, since Windows hands out posted messages before input. Colours and the decimal
// character come from the user's settings.
#include "ui/win32/Win32Platform.h"

#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ui/ProcessServices.h"
#include "ui/win32/Clipboard.h"
#include "ui/win32/Desktop.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32Font.h"
#include "ui/win32/Win32Window.h"
#include "ui/win32/WindowDensity.h"
#include "ui/win32/uia/AccessibleBridge.h"

namespace ui::win32 {
namespace {

int SystemColorIndex(SystemColor name) {
  switch (name) {
    case SystemColor::Fixed:
      break;
    case SystemColor::Window:
      return COLOR_WINDOW;
    case SystemColor::WindowText:
      return COLOR_WINDOWTEXT;
    case SystemColor::ButtonFace:
      return COLOR_BTNFACE;
    case SystemColor::ButtonText:
      return COLOR_BTNTEXT;
    case SystemColor::ButtonHighlight:
      return COLOR_BTNHIGHLIGHT;
    case SystemColor::ButtonShadow:
      return COLOR_BTNSHADOW;
    case SystemColor::Highlight:
      return COLOR_HIGHLIGHT;
    case SystemColor::HighlightText:
      return COLOR_HIGHLIGHTTEXT;
  }
  return COLOR_WINDOW;
}

std::int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class Win32Platform : public Platform {
 public:
  Win32Platform() : desktop_(std::make_shared<Desktop>(GetModuleHandleW(nullptr))) {}

  std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec& request) override {
    auto window = std::make_unique<Win32Window>(desktop_, request);
    desktop_->lastCreated = window->Handle();
    return window;
  }

  std::unique_ptr<Font> OpenFont(const FontSpec& request) override {
    return std::make_unique<Win32Font>(request);
  }

  bool WaitEvent(Event& event, int timeoutMs) override {
    // The actions handed out before are carried out: the same may be asked for again.
    for (const auto& bridge : requestsHandedOut_) bridge->RequestsDone();
    requestsHandedOut_.clear();
    const std::int64_t deadline = SteadyMs() + timeoutMs;
    while (true) {
      if (!desktop_->events.empty()) {
        event = desktop_->events.front();
        desktop_->events.pop_front();
        inputsTurn_ = event.type == Event::Type::Accessible;
        if (inputsTurn_) requestsHandedOut_.push_back(AccessibleBridgeOf(*event.window));
        return true;
      }
      MSG message;
      const bool input =
          inputsTurn_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT);
      inputsTurn_ = false;
      if (input || PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
          event = Event{};
          event.type = Event::Type::Quit;
          return true;
        }
        // Key presses become characters too, which opens the system menu on Alt+Space.
        TranslateMessage(&message);
        DispatchMessageW(&message);
        continue;
      }
      // A screen reader's first request, answered while peeking, waits for the first snapshot.
      if (desktop_->listeningStarted) {
        desktop_->listeningStarted = false;
        return false;
      }
      // What was painted goes on to the system before the wait.
      GdiFlush();
      DWORD wait = INFINITE;
      if (timeoutMs >= 0) {
        const std::int64_t left = deadline - SteadyMs();
        wait = left > 0 ? static_cast<DWORD>(left) : 0;
      }
      if (MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
          WAIT_TIMEOUT) {
        return false;
      }
    }
  }

  std::int64_t NowMs() override { return SteadyMs(); }

  std::string ExecutablePath() override { return RunningProgramPath(); }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    HWND owner = IsWindow(desktop_->lastCreated) ? desktop_->lastCreated : nullptr;
    MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(),
                MB_OK | MB_ICONSTOP);
  }

  int PixelsPerInch() override { return SystemPixelsPerInch(); }
  Color SystemColorValue(SystemColor name) override {
    const COLORREF value = GetSysColor(SystemColorIndex(name));
    return {GetRValue(value), GetGValue(value), GetBValue(value)};
  }

  std::string DecimalSeparator() override {
    // The user's setting, in UTF-16, which may lie outside ASCII.
    wchar_t separator[16];
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator,
                                       static_cast<int>(std::size(separator)));
    if (length <= 1) return ".";
    return Utf8FromWide(std::wstring_view(separator, static_cast<std::size_t>(length - 1)));
  }

  Rect WorkArea() override {
    // The primary monitor less the task bar.
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
      return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
  }

  // Owned by the program's window; a clipboard that another program holds open too long keeps
  // what it had.
  void SetClipboardText(const std::string& text) override {
    PutOnClipboard(IsWindow(desktop_->lastCreated) ? desktop_->lastCreated : nullptr, text);
  }

 private:
  std::shared_ptr<Desktop> desktop_;
  // The bridges whose actions the last events handed out, still running until the next wait.
  std::vector<std::shared_ptr<AccessibleBridge>> requestsHandedOut_;
  bool inputsTurn_ = false;  // a screen reader's action came last
};

}  // namespace

HWND WindowHandleOf(NativeWindow& window) {
  return dynamic_cast<Win32Window&>(window).Handle();
}

std::string RunningProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A full buffer means the path may have been cut short.
    if (length < path.size()) return Utf8FromWide(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);
  }
}

std::shared_ptr<AccessibleBridge> AccessibleBridgeOf(NativeWindow& window) {
  return dynamic_cast<Win32Window&>(window).Bridge();
}

}  // namespace ui::win32

namespace ui {

void UseDisplay(const std::string&) {}

std::unique_ptr<Platform> OpenPlatform() {
  return std::make_unique<win32::Win32Platform>();
}

}  // namespace ui
