// A platform for tests of the class library's own behaviour: it replays a script of events,
// keeps a clock that the test moves, records the error boxes shown, and draws nothing.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/Platform.h"

namespace ui::testing {

class ScriptedPlatform : public Platform {
 public:
  std::deque<Event> script;  // what WaitEvent hands out, in order
  std::int64_t now = 1000;
  std::vector<std::pair<std::string, std::string>> errorBoxes;  // caption, text
  NativeWindow* lastWindow = nullptr;

  std::unique_ptr<NativeWindow> CreateWindow(const WindowSpec&) override {
    auto window = std::make_unique<Window>();
    lastWindow = window.get();
    return window;
  }
  std::unique_ptr<Font> OpenFont(const FontSpec&) override { return std::make_unique<FixedFont>(); }
  bool WaitEvent(Event& event, int) override {
    if (script.empty()) return false;
    event = script.front();
    script.pop_front();
    return true;
  }
  std::int64_t NowMs() override { return now; }
  std::string ExecutablePath() override { return "/opt/tools/Veltrum.exe"; }
  void ShowErrorBox(const std::string& caption, const std::string& text) override {
    errorBoxes.emplace_back(caption, text);
  }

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
    void Show() override {}
    bool Visible() const override { return true; }
    Canvas& BeginPaint(const Rect& area) override {
      canvas_.ClipTo(area);
      return canvas_;
    }
    void EndPaint(bool) override {}
    void SetCursor(PointerShape) override {}
    void CapturePointer(bool) override {}

   private:
    NullCanvas canvas_;
  };
  class FixedFont : public Font {
   public:
    int TextWidth(std::string_view utf8) const override {
      return 6 * static_cast<int>(utf8.size());
    }
    int LineHeight() const override { return 12; }
    std::string FamilyName() const override { return "fixed"; }
  };
};

}  // namespace ui::testing
