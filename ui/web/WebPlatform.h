// The browser's platform: the page's input arrives as events in a queue, and the event loop runs
// a turn for each of them as they come (RunEventLoop), since a page cannot wait inside a call.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "ui/AccessibleRequests.h"
#include "ui/Platform.h"

namespace ui::web {

class ErrorBox;
class WebWindow;

// The page's device pixels per CSS pixel, in 120ths (ui/ScaleFit.h).
int PageScale();

class WebPlatform : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;
  // The one platform of the page, which the page's events go to; null before it opens.
  static WebPlatform* Current();

  std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec& request) override;
  std::unique_ptr<Font> OpenFont(const FontSpec& request) override;
  // Never waits: what is not there now comes later as a call from the page.
  bool WaitEvent(Event& event, int timeoutMs) override;
  void RunEventLoop(const std::function<bool()>& turn) override;
  std::int64_t NowMs() override;
  std::string ExecutablePath() override { return "veltrum"; }
  // Returns at once, since a page cannot wait: the box stays over the page, modal, taking its
  // input until it is dismissed.
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  int PixelsPerInch() override;
  Color SystemColorValue(SystemColor name) override;
  std::string DecimalSeparator() override;
  Rect WorkArea() override { return {0, 0, 1 << 15, 1 << 15}; }
  void SetClipboardText(const std::string& text) override;

  // What the page reports, each handled at once by the turns of the event loop.
  void Post(const Event& event);
  // An event of the backend's own, handled with the loop's next turns.
  void Queue(const Event& event) { events_.push_back(event); }
  // A timer's wake-up: the loop takes its turns.
  void Wake() { TakeTurns(); }
  void DensityChanged();
  // What screen readers ask of the windows' mirrors, handled in turn with the page's events.
  AccessibleRequestQueue& AccessibleRequests() { return requests_; }
  WebWindow* WindowOf(int id) const;
  void Register(WebWindow* window);
  void Forget(WebWindow* window);

 private:
  void TakeTurns();
  // While the error box is up, its window's events go to it, and the others wait or are dropped.
  bool ToErrorBox(const Event& event);

  std::deque<Event> events_;
  AccessibleRequestQueue requests_;
  std::unique_ptr<ErrorBox> errorBox_;
  std::deque<Event> keptForLater_;  // while the error box is up
  std::map<int, WebWindow*> windows_;
  std::function<bool()> turn_;
  bool turning_ = false;
  bool waitedIdle_ = false;  // the last wait found no event
  int idleTimeoutMs_ = -1;   // and would have waited this long
};

}  // namespace ui::web
