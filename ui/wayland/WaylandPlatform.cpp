// The Wayland platform: hands the Unix platforms' wait (ui/unix/UnixPlatform.h) the compositor's
// descriptor and the desktop settings' bus, ends it in time for the held key's next repeat and a
// held touch's long press on a title bar, and commits every window's latest image before it
// waits.
#include "ui/wayland/WaylandPlatform.h"

#include "ui/atspi/AtspiBridge.h"
#include "ui/portal/DesktopSettings.h"
#include "ui/unix/UnixDesktop.h"
#include "ui/unix/UnixPlatform.h"
#include "ui/wayland/ErrorBox.h"
#include "ui/wayland/FreeTypeFont.h"
#include "ui/wayland/Seat.h"
#include "ui/wayland/TitleBar.h"
#include "ui/wayland/WaylandConnection.h"
#include "ui/wayland/WaylandWindow.h"

namespace ui::wayland {
namespace {

class WaylandPlatform : public unixdesktop::UnixPlatform {
 public:
  WaylandPlatform() : connection_(std::make_unique<WaylandConnection>()) {
    connection_->accessibility = atspi::Bridge::Start();
    connection_->settings = portal::DesktopSettings::Open();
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

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    RunErrorBox(*connection_, appId_, caption, text);
  }

  int PixelsPerInch() override { return 96 * connection_->LargestScale(); }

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
  unixdesktop::ReaderRequests& Reader() override { return *connection_->accessibility; }
  int DisplayFd() override { return wl_display_get_fd(connection_->display); }
  int OwnFd(short& events) override {
    const portal::DesktopSettings* settings = connection_->settings.get();
    events = settings != nullptr ? settings->PollEvents() : 0;
    return settings != nullptr ? settings->Fd() : -1;
  }

  // The held key repeats on time, a held touch becomes a long press on time, the settings' bus
  // is served when it must be, and what the windows painted goes out before the wait.
  bool PrepareWait(int& waitMs) override {
    const std::int64_t now = unixdesktop::SteadyMs();
    const auto sooner = [&waitMs](int due) {
      if (due >= 0 && (waitMs < 0 || due < waitMs)) waitMs = due;
    };
    if (connection_->seat != nullptr) sooner(connection_->seat->RepeatDueIn(now));
    for (const auto& entry : connection_->titleBars) sooner(entry.second->DueIn(now));
    if (connection_->settings != nullptr) sooner(connection_->settings->TimeoutMs());
    for (const auto& entry : connection_->windows) entry.second->Present();
    wl_display* display = connection_->display;
    // Events read while sending go to the queue first.
    while (wl_display_prepare_read(display) != 0) connection_->Dispatch(false);
    if (!connection_->events.empty()) {
      wl_display_cancel_read(display);
      return false;
    }
    connection_->Flush();
    return true;
  }

  bool FinishWait(bool displayReady) override {
    wl_display* display = connection_->display;
    if (displayReady) {
      if (wl_display_read_events(display) < 0) connection_->Lost();
    } else {
      wl_display_cancel_read(display);
    }
    connection_->Dispatch(false);
    if (connection_->settings != nullptr && connection_->settings->Process())
      connection_->AppearanceChanged();
    const std::int64_t now = unixdesktop::SteadyMs();
    if (connection_->seat != nullptr) connection_->seat->Repeat(now);
    for (const auto& entry : connection_->titleBars) entry.second->Tick(now);
    return !connection_->events.empty();
  }

  bool NextWindowEvent(Event& event) override {
    if (connection_->events.empty()) return false;
    event = connection_->events.front();
    connection_->events.pop_front();
    return true;
  }

  bool WindowExists(const NativeWindow* window) const override {
    return unixdesktop::HoldsWindow(connection_->windows, window);
  }

  std::unique_ptr<WaylandConnection> connection_;
  std::string appId_;  // the last window's, which its error box shares
};

}  // namespace

std::unique_ptr<Platform> OpenWaylandPlatform() {
  return std::make_unique<WaylandPlatform>();
}

}  // namespace ui::wayland
