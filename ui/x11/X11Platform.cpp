// The X11 platform: opens the connection, makes windows and fonts, and hands the Unix platforms'
// wait (ui/unix/UnixPlatform.h) the connection's descriptor and the events Xlib has read.
#include "ui/x11/X11Platform.h"

#include <deque>
#include <memory>

#include "ui/atspi/AtspiBridge.h"
#include "ui/unix/UnixPlatform.h"
#include "ui/x11/ClipboardOwner.h"
#include "ui/x11/Connection.h"
#include "ui/x11/ErrorBox.h"
#include "ui/x11/EventTranslator.h"
#include "ui/x11/X11Font.h"
#include "ui/x11/X11Window.h"

namespace ui::x11 {
namespace {

// How long the program's end waits at most for a clipboard manager to take the copied text.
constexpr int kHandOverMs = 1000;

class X11Platform : public unixdesktop::UnixPlatform {
 public:
  X11Platform()
      : connection_(Connection::Open()),
        clipboard_(*connection_),
        translator_(*connection_, clipboard_),
        accessibility_(atspi::Bridge::Start()) {}
  // The windows are gone by now; what was copied last may still go to a clipboard manager.
  ~X11Platform() override {
    accessibility_->Stop();
    clipboard_.HandOver(kHandOverMs);
  }

  std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec& request) override {
    auto window = std::make_unique<X11Window>(connection_, request);
    window->AttachAccessibility(accessibility_);
    connection_->lastCreated = window->Id();
    className_ = request.className;
    return window;
  }

  std::unique_ptr<Font> OpenFont(const FontSpec& request) override {
    return std::make_unique<X11Font>(connection_, request);
  }

  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    RunErrorBox(connection_, translator_, className_, caption, text, deferred_);
  }

  int PixelsPerInch() override { return connection_->pixelsPerInch; }

  Rect WorkArea() override {
    return {0, 0, DisplayWidth(connection_->display, connection_->screen),
            DisplayHeight(connection_->display, connection_->screen)};
  }

  // As of the key press (or click) being handled, as ICCCM asks, never CurrentTime.
  void SetClipboardText(const std::string& text) override {
    clipboard_.Take(text, translator_.LastInputTime());
  }

 private:
  unixdesktop::ReaderRequests& Reader() override { return *accessibility_; }
  int DisplayFd() override { return ConnectionNumber(connection_->display); }

  // Queues a copy of event for each window.
  void ToEveryWindow(const Event& event) {
    for (const auto& entry : connection_->windows) {
      Event copy = event;
      copy.window = entry.second;
      deferred_.push_back(copy);
    }
  }

  // The next event of the window system: one kept back, or one the server has sent.
  bool NextWindowEvent(Event& event) override {
    if (NextDeferred(event)) return true;
    Display* display = connection_->display;
    // XPending reads whatever the server has sent; once no event is left to hand out, it
    // flushes the output first, so that everything painted reaches the server before the wait.
    while (XPending(display) > 0) {
      XEvent xevent;
      XNextEvent(display, &xevent);
      if (!translator_.Translate(xevent, event)) continue;
      // The screen reader hears every key first, and keeps its own.
      if ((xevent.type == KeyPress || xevent.type == KeyRelease) && accessibility_->Listening() &&
          accessibility_->KeyConsumed(KeyStrokeOf(xevent.xkey)))
        continue;
      if (event.window != nullptr) return true;
      ToEveryWindow(event);
      if (NextDeferred(event)) return true;
    }
    connection_->paintUnsent = false;
    return false;
  }

  bool WindowExists(const NativeWindow* window) const override {
    return unixdesktop::HoldsWindow(connection_->windows, window);
  }

  // Events kept back while the error box was up, for windows that still exist.
  bool NextDeferred(Event& event) {
    while (!deferred_.empty()) {
      event = deferred_.front();
      deferred_.pop_front();
      if (event.window == nullptr) {
        ToEveryWindow(event);
        continue;
      }
      if (WindowExists(event.window)) return true;
    }
    return false;
  }

  std::shared_ptr<Connection> connection_;
  ClipboardOwner clipboard_;
  EventTranslator translator_;
  std::deque<Event> deferred_;
  std::string className_;
  std::shared_ptr<atspi::Bridge> accessibility_;
};

}  // namespace

Window XWindowOf(NativeWindow& window) {
  return dynamic_cast<X11Window&>(window).Id();
}

Display* XDisplayOf(NativeWindow& window) {
  return dynamic_cast<X11Window&>(window).XDisplay();
}

std::unique_ptr<Platform> OpenX11Platform() {
  return std::make_unique<X11Platform>();
}

}  // namespace ui::x11
