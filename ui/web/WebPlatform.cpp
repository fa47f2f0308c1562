/*
 * Runs the program's event loop in a page that needs control back after each call. RunEventLoop
 * keeps the turn function and returns when a wait finds nothing or a turn ends the loop; later
 * calls to Post, Wake and DensityChanged resume it through TakeTurns. WaitEvent hands a turn the
 * next queued event, then accessibility requests, or marks the platform idle. While an error box
 * is up, ToErrorBox sorts the events before the program sees them.
 */
#include "ui/web/WebPlatform.h"

#include <algorithm>
#include <cmath>

#include "ui/Density.h"
#include "ui/SystemColors.h"
#include "ui/web/ErrorBox.h"
#include "ui/web/PageCalls.h"
#include "ui/web/WebFont.h"
#include "ui/web/WebWindow.h"

namespace ui::web {
namespace {

WebPlatform* current = nullptr;

}  // namespace

int PageScale() {
  // A ratio of 1.25 gives 150; the lower bound keeps the scale positive.
  return std::max(1, static_cast<int>(std::lround(veltrum_page_device_pixel_ratio() * 120)));
}

WebPlatform::WebPlatform() {
  current = this;
}

WebPlatform::~WebPlatform() {
  // A platform created after this one keeps its place as the current one.
  if (current == this) current = nullptr;
  veltrum_page_wake_after(-1);
}

WebPlatform* WebPlatform::Current() {
  return current;
}

std::unique_ptr<NativeWindow> WebPlatform::CreateWindow(const WindowSpec& request) {
  return std::make_unique<WebWindow>(*this, request, PageScale(), false);
}

std::unique_ptr<Font> WebPlatform::OpenFont(const FontSpec& request) {
  return std::make_unique<WebFont>(request);
}

// The timeout is kept for the wake-up that the loop asks the page for once its turns are done.
bool WebPlatform::WaitEvent(Event& event, int timeoutMs) {
  requests_.Done();
  while (!events_.empty()) {
    event = events_.front();
    events_.pop_front();
    if (ToErrorBox(event)) continue;
    waitedIdle_ = false;
    return true;
  }
  AccessibleRequestQueue::Entry request;
  // Requests come after all queued events, and stay in their queue while the error box is up.
  if (errorBox_ == nullptr && requests_.Take(request)) {
    event = {};
    event.type = Event::Type::Accessible;
    event.window = request.window;
    event.accessible = request.request;
    waitedIdle_ = false;
    return true;
  }
  waitedIdle_ = true;
  idleTimeoutMs_ = timeoutMs;
  return false;
}

bool WebPlatform::ToErrorBox(const Event& event) {
  if (errorBox_ == nullptr) return false;
  if (event.window == errorBox_->Window()) {
    // A false result means the box is finished. The events held back go to the front of the queue,
    // so they are handled in their old order and before newer ones.
    if (!errorBox_->Handle(event)) {
      errorBox_.reset();
      events_.insert(events_.begin(), keptForLater_.begin(), keptForLater_.end());
      keptForLater_.clear();
    }
  } else if (errorbox::KeptForLater(event)) {
    keptForLater_.push_back(event);
  }
  return true;
}

void WebPlatform::RunEventLoop(const std::function<bool()>& turn) {
  turn_ = turn;
  TakeTurns();
}

// Turns until one finds nothing left to handle: that one has painted what the others changed.
// An event posted while a turn runs (a handler's own) is taken by the same loop.
void WebPlatform::TakeTurns() {
  // A call from inside a running turn returns here, so turns never nest; the outer loop goes on
  // until a wait finds the queue empty.
  if (!turn_ || turning_) return;
  turning_ = true;
  waitedIdle_ = false;
  bool going = true;
  while (going && !waitedIdle_) going = turn_();
  turning_ = false;
  // The turn function is dropped for good, so a later Post only queues its event and no wake-up is
  // left pending.
  if (!going) {
    turn_ = nullptr;
    veltrum_page_wake_after(-1);
    return;
  }
  veltrum_page_wake_after(idleTimeoutMs_);
}

void WebPlatform::Post(const Event& event) {
  Queue(event);
  TakeTurns();
}

std::int64_t WebPlatform::NowMs() {
  return static_cast<std::int64_t>(veltrum_page_now_ms());
}

int WebPlatform::PixelsPerInch() {
  // Adding 60, half the divisor, rounds to the nearest whole number.
  return (DesignedPixelsPerInch * PageScale() + 60) / 120;
}

void WebPlatform::DensityChanged() {
  const int scale = PageScale();
  // Each window may queue events of its own here, which the turns below then handle together.
  for (const auto& entry : windows_) entry.second->FollowScale(scale);
  TakeTurns();
}

Color WebPlatform::SystemColorValue(SystemColor name) {
  return DefaultSystemColor(name);
}

std::string WebPlatform::DecimalSeparator() {
  char separator[8] = {};
  veltrum_page_decimal_separator(separator, sizeof separator);
  return separator[0] != '\0' ? separator : ".";
}

void WebPlatform::SetClipboardText(const std::string& text) {
  veltrum_page_copy_text(text.c_str());
}

// A second error while the box is up replaces the first.
void WebPlatform::ShowErrorBox(const std::string& caption, const std::string& text) {
  errorBox_.reset();
  errorBox_ = std::make_unique<ErrorBox>(*this, caption, text, PixelsPerInch());
}

WebWindow* WebPlatform::WindowOf(int id) const {
  const auto found = windows_.find(id);
  return found != windows_.end() ? found->second : nullptr;
}

void WebPlatform::Register(WebWindow* window) {
  windows_[window->Id()] = window;
}

void WebPlatform::Forget(WebWindow* window) {
  windows_.erase(window->Id());
  requests_.Forget(window);
  // Queued events hold a bare pointer to their window, so they must go before the window does.
  events_.erase(std::remove_if(events_.begin(), events_.end(),
                               [window](const Event& e) { return e.window == window; }),
                events_.end());
}

}  // namespace ui::web

namespace ui {

std::unique_ptr<Platform> OpenPlatform() {
  return std::make_unique<web::WebPlatform>();
}

}  // namespace ui
