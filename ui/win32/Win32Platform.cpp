// The Win32 platform: makes windows and fonts, and waits for events with
// MsgWaitForMultipleObjectsEx so that a timeout can end the wait. Window procedures queue the
// events they translate; WaitEvent dispatches messages until one is queued.
#include "ui/win32/Win32Platform.h"

#include <chrono>
#include <memory>
#include <string>

#include "ui/win32/Desktop.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/Win32Font.h"
#include "ui/win32/Win32Window.h"
#include "ui/win32/WindowDensity.h"

namespace ui::win32 {
namespace {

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
    const std::int64_t deadline = SteadyMs() + timeoutMs;
    while (true) {
      if (!desktop_->events.empty()) {
        event = desktop_->events.front();
        desktop_->events.pop_front();
        return true;
      }
      MSG message;
      if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
        continue;
      }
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

  std::string ExecutablePath() override {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
      const DWORD length =
          GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length == 0) return {};
      // A full buffer means the path may have been cut short.
      if (length < path.size()) return Utf8FromWide(std::wstring_view(path.data(), length));
      path.resize(path.size() * 2);
    }
  }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    HWND owner = IsWindow(desktop_->lastCreated) ? desktop_->lastCreated : nullptr;
    MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(),
                MB_OK | MB_ICONSTOP);
  }

  int PixelsPerInch() override { return SystemPixelsPerInch(); }

  Rect WorkArea() override {
    // The primary monitor less the task bar.
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
      return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
  }

 private:
  std::shared_ptr<Desktop> desktop_;
};

}  // namespace

HWND WindowHandleOf(NativeWindow& window) {
  return dynamic_cast<Win32Window&>(window).Handle();
}

}  // namespace ui::win32

namespace ui {

std::unique_ptr<Platform> OpenPlatform() {
  return std::make_unique<win32::Win32Platform>();
}

}  // namespace ui
