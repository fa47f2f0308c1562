// The Wayland platform: waits for the compositor's events, the held key's next repeat and the
// screen reader's requests in one poll, and commits every window's latest image before it waits.
#include "ui/wayland/WaylandPlatform.h"

#include <poll.h>

#include "ui/SystemColors.h"
#include "ui/atspi/AtspiBridge.h"
#include "ui/unix/InputTurns.h"
#include "ui/unix/UnixDesktop.h"
#include "ui/wayland/ErrorBox.h"
#include "ui/wayland/FreeTypeFont.h"
#include "ui/wayland/Seat.h"
#include "ui/wayland/WaylandConnection.h"
#include "ui/wayland/WaylandWindow.h"

namespace ui::wayland {
namespace {

class WaylandPlatform : public Platform {
 public:
  WaylandPlatform() : connection_(std::make_unique<WaylandConnection>()) {
    connection_->accessibility = atspi::Bridge::Start();
  }
  ~WaylandPlatform() override { connection_->accessibility->Stop(); }

  std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec& request) override {
    auto window = std::make_unique<WaylandWindow>(*connection_, request);
    window->AttachAccessibility(connection_->accessibility);
    connection_->lastCreated = window.get();
    appId_ = request.appId.empty() ? request.className : request.appId;
    return window;
  }

  std::unique_ptr<Font> OpenFont(const FontSpec& request) override {
    return std::make_unique<FreeTypeFont>(request);
  }

  // The user's input and a screen reader's actions take turns (unixdesktop::InputTurns).
  bool WaitEvent(Event& event, int timeoutMs) override {
    auto& bridge = *connection_->accessibility;
    bridge.RequestsDone();
    const std::int64_t deadline = unixdesktop::SteadyMs() + timeoutMs;
    const auto nextWindowEvent = [this](Event& next) { return NextWindowEvent(next); };
    while (true) {
      if (turns_.Next(bridge, event, nextWindowEvent)) return true;
      int wait = unixdesktop::WaitLeftMs(timeoutMs, deadline);
      if (connection_->seat != nullptr) {
        const int repeat = connection_->seat->RepeatDueIn(unixdesktop::SteadyMs());
        if (repeat >= 0 && (wait < 0 || repeat < wait)) wait = repeat;
      }
      for (const auto& entry : connection_->windows) entry.second->Present();
      wl_display* display = connection_->display;
      // Events read while sending go to the queue first.
      while (wl_display_prepare_read(display) != 0) connection_->Dispatch(false);
      if (!connection_->events.empty()) {
        wl_display_cancel_read(display);
        continue;
      }
      connection_->Flush();
      const int wake = bridge.WakeFd();
      pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {wake, POLLIN, 0}};
      const int ready = poll(fds, wake >= 0 ? 2 : 1, wait);
      if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP))) {
        if (wl_display_read_events(display) < 0) connection_->Lost();
      } else {
        wl_display_cancel_read(display);
      }
      connection_->Dispatch(false);
      if (connection_->seat != nullptr) connection_->seat->Repeat(unixdesktop::SteadyMs());
      if (ready > 0 && wake >= 0 && (fds[1].revents & POLLIN)) {
        unixdesktop::DrainWake(wake);
        // Woken without a request: the bridge started listening.
        if (connection_->events.empty()) return turns_.TakeRequest(bridge, event);
      }
      if (connection_->events.empty() && timeoutMs >= 0 && unixdesktop::SteadyMs() >= deadline)
        return false;
    }
  }

  std::int64_t NowMs() override { return unixdesktop::SteadyMs(); }
  std::string ExecutablePath() override { return unixdesktop::ExecutablePath(); }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    RunErrorBox(*connection_, appId_, caption, text);
  }

  int PixelsPerInch() override { return 96 * connection_->LargestScale(); }
  Color SystemColorValue(SystemColor name) override {
    const Color value = DefaultSystemColor(name);
    return {value.r, value.g, value.b};
  }
  std::string DecimalSeparator() override { return unixdesktop::DecimalSeparator(); }

  // Without a seat there is no clipboard to copy to.
  void SetClipboardText(const std::string& text) override {
    if (connection_->seat != nullptr) connection_->seat->Copy(text);
  }

  // A Wayland client does not place its windows: the first output's size stands for the screen.
  Rect WorkArea() override {
    for (const auto& output : connection_->outputs)
      if (output->width > 0) return {0, 0, output->width, output->height};
    return {0, 0, 1 << 15, 1 << 15};
  }

 private:
  bool NextWindowEvent(Event& event) {
    if (connection_->events.empty()) return false;
    event = connection_->events.front();
    connection_->events.pop_front();
    return true;
  }

  bool WindowExists(const NativeWindow* window) const {
    for (const auto& entry : connection_->windows)
      if (entry.second == window) return true;
    return false;
  }

  std::unique_ptr<WaylandConnection> connection_;
  unixdesktop::InputTurns turns_{
      [this](const NativeWindow* window) { return WindowExists(window); }};
  std::string appId_;  // the last window's, which its error box shares
};

}  // namespace

std::unique_ptr<Platform> OpenWaylandPlatform() {
  return std::make_unique<WaylandPlatform>();
}

}  // namespace ui::wayland
