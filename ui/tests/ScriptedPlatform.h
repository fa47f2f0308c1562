// A platform for tests of the class library's own behaviour: it replays a script of events,
// keeps a clock that the test moves, records the error boxes shown, the accessible snapshots
// published and the clipboard's texts, and draws nothing.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/Application.h"
#include "ui/Platform.h"
#include "ui/SystemColors.h"

namespace ui::testing {

class ScriptedPlatform : public Platform {
 public:
  std::deque<Event> script;  // what WaitEvent hands out, in order
  std::int64_t now = 1000;
  std::vector<std::pair<std::string, std::string>> errorBoxes;  // caption, text
  NativeWindow* lastWindow = nullptr;
  std::map<SystemColor, Color> systemColors;        // values other than the usual ones
  bool accessibleListening = false;                 // what every window's bridge reports
  std::vector<AccessibleUpdate> accessibleUpdates;  // what the forms published, in order

  WindowSpec lastRequest;
  Rect workArea{0, 0, 1024, 768};
  bool errorBoxFails = false;  // as on a desktop without any font to write the box in
  bool focusLeaves = false;    // as in a page: Tab past either end leaves the window

  std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec& request) override {
    lastRequest = request;
    auto window = std::make_unique<Window>(*this);
    window->client = {0, 0, request.bounds.width, request.bounds.height};
    window->pixelsPerInch = windowPixelsPerInch != 0 ? windowPixelsPerInch : pixelsPerInch;
    lastWindow = window.get();
    return window;
  }
  std::unique_ptr<Font> OpenFont(const FontSpec& request) override {
    return std::make_unique<FixedFont>(request.pixelHeight);
  }
  bool WaitEvent(Event& event, int) override {
    if (script.empty()) return false;
    event = script.front();
    script.pop_front();
    return true;
  }
  std::int64_t NowMs() override { return now; }
  std::string ExecutablePath() override { return "/opt/tools/Veltrum.exe"; }
  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    if (errorBoxFails) throw std::runtime_error("cannot open a font");
    errorBoxes.emplace_back(caption, text);
  }
  int PixelsPerInch() override { return pixelsPerInch; }
  int pixelsPerInch = 96;       // the desktop's
  int windowPixelsPerInch = 0;  // of the screen new windows come up on; 0: the desktop's

  // The client area of a window of this platform, as it was created or last resized.
  static Rect ClientOf(const NativeWindow& window) {
    return static_cast<const Window&>(window).client;
  }
  Color SystemColorValue(SystemColor name) override {
    const auto found = systemColors.find(name);
    return found != systemColors.end() ? found->second : DefaultSystemColor(name);
  }
  std::string DecimalSeparator() override { return "."; }

  // An action from assistive technology for the last window created.
  Event AccessibleEvent(int node, AccessibleAction action, int value = 0) const {
    Event event;
    event.type = Event::Type::Accessible;
    event.window = lastWindow;
    event.accessible = {node, action, value};
    return event;
  }
  Rect WorkArea() override { return workArea; }
  std::vector<std::string> clipboardTexts;  // what was put on the clipboard, in order
  void SetClipboardText(const std::string& text) override { clipboardTexts.push_back(text); }

  // A mouse or key event for the last window created.
  Event Mouse(Event::Type type, Point at) const {
    Event event;
    event.type = type;
    event.window = lastWindow;
    event.at = at;
    event.button = MouseButton::Left;
    return event;
  }

 private:
  class NullCanvas : public Canvas {
   public:
    void ClipTo(const Rect& r) override { clip_ = r; }
    void ResetClip() override {}
    Rect Clip() const override { return clip_; }
    void FillRect(const Rect&, Color) override {}
    void DrawText(const Font&, int, int, std::string_view, Color) override {}
    void DrawFocusRect(const Rect&) override {}

   private:
    Rect clip_;
  };
  class Window : public NativeWindow {
   public:
    explicit Window(ScriptedPlatform& platform) : platform_(platform) {}
    void Show() override {}
    bool Visible() const override { return true; }
    Canvas& BeginPaint(const Rect& area) override {
      canvas_.ClipTo(area);
      return canvas_;
    }
    void EndPaint() override {}
    void Flush() override {}
    void SetCursor(PointerShape) override {}
    void CapturePointer(bool) override {}
    int PixelsPerInch() const override { return pixelsPerInch; }
    void ResizeClient(int width, int height) override { client = {0, 0, width, height}; }
    bool AccessibleListening() const override { return platform_.accessibleListening; }
    void PublishAccessible(const AccessibleUpdate& update) override {
      platform_.accessibleUpdates.push_back(update);
    }
    Rect client;
    int pixelsPerInch = 96;
    void WaitUntilOnScreen() override {}
    bool FocusCuesVisible() const override { return focusCues_; }
    void ShowFocusCues() override { focusCues_ = true; }
    bool LetFocusLeave() override { return platform_.focusLeaves; }

   private:
    ScriptedPlatform& platform_;
    NullCanvas canvas_;
    bool focusCues_ = false;
  };
  // Every character half as wide as the font is high: 6 by 12 pixels at the usual 12.
  class FixedFont : public Font {
   public:
    explicit FixedFont(int pixelHeight) : pixelHeight_(pixelHeight) {}
    int TextWidth(std::string_view utf8) const override {
      return pixelHeight_ / 2 * static_cast<int>(utf8.size());
    }
    int LineHeight() const override { return pixelHeight_; }
    std::string FamilyName() const override { return "fixed"; }

   private:
    int pixelHeight_;
  };
};

// A test whose application runs on a scripted platform, ready before the test's own members.
class ScriptedApplicationTest : public ::testing::Test {
 protected:
  ScriptedApplicationTest() {
    auto owned = std::make_unique<ScriptedPlatform>();
    platform = owned.get();
    application.Initialize(std::move(owned));
  }

  TApplication application;
  ScriptedPlatform* platform = nullptr;
};

}  // namespace ui::testing
