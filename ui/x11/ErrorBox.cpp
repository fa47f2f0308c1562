// Runs the error box: creates it centred on its owner, paints it and handles its keys, its
// button and its close request in a loop of its own until it is dismissed.
#include "ui/x11/ErrorBox.h"

#include <algorithm>

#include "ui/x11/ErrorBoxLayout.h"
#include "ui/x11/WindowProperties.h"
#include "ui/x11/X11Font.h"
#include "ui/x11/X11Window.h"

namespace ui::x11 {
namespace {

constexpr Color kStopRed{218, 38, 38};
constexpr Color kStopRim{160, 16, 16};

// Centred on the owner where there is one, else on the screen, and kept on the screen.
Point CentredPosition(const Connection& connection, const Rect& client) {
  const Rect screen{0, 0, DisplayWidth(connection.display, connection.screen),
                    DisplayHeight(connection.display, connection.screen)};
  Rect over = screen;
  XWindowAttributes owner{};
  Window child = None;
  if (connection.lastCreated != None &&
      XGetWindowAttributes(connection.display, connection.lastCreated, &owner) &&
      owner.map_state == IsViewable) {
    XTranslateCoordinates(connection.display, connection.lastCreated, connection.root, 0, 0,
                          &over.left, &over.top, &child);
    over.width = owner.width;
    over.height = owner.height;
  }
  const int left = over.left + (over.width - client.width) / 2;
  const int top = over.top + (over.height - client.height) / 2;
  return {std::clamp(left, 0, std::max(0, screen.width - client.width)),
          std::clamp(top, 0, std::max(0, screen.height - client.height))};
}

class ErrorBox {
 public:
  ErrorBox(const std::shared_ptr<Connection>& connection, const std::string& className,
           const std::string& caption, const std::string& text)
      : pixelsPerInch_(connection->pixelsPerInch),
        font_(connection, ErrorBoxFont(pixelsPerInch_)),
        layout_(LayOutErrorBox(font_, text, pixelsPerInch_)),
        window_(connection, RequestFor(*connection, className, caption, layout_.client)) {
    MarkAsDialog(*connection, window_.Id(), connection->lastCreated);
  }

  // Handles one event of the box; false once the box is dismissed.
  bool Handle(const Event& event) {
    switch (event.type) {
      case Event::Type::AreaExposed:
        Paint(event.area);
        return true;
      case Event::Type::KeyDown:
        return event.repeat ||
               (event.key != Key::Enter && event.key != Key::Space && event.key != Key::Escape);
      case Event::Type::MouseDown:
        if (event.button == MouseButton::Left && layout_.button.Contains(event.at)) {
          tracking_ = true;
          window_.CapturePointer(true);
          SetPressed(true);
        }
        return true;
      case Event::Type::MouseMove:
        if (tracking_) SetPressed(layout_.button.Contains(event.at));
        return true;
      case Event::Type::MouseUp:
        if (!tracking_ || event.button != MouseButton::Left) return true;
        tracking_ = false;
        window_.CapturePointer(false);
        SetPressed(false);
        return !layout_.button.Contains(event.at);
      case Event::Type::Close:
      case Event::Type::Destroyed:
        return false;
      default:
        return true;
    }
  }

  X11Window& Box() { return window_; }

 private:
  static WindowSpec RequestFor(const Connection& connection, const std::string& className,
                               const std::string& caption, const Rect& client) {
    const Point at = CentredPosition(connection, client);
    return {caption, className, {at.x, at.y, client.width, client.height}, true, {}, {}};
  }

  void SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    Paint(layout_.button);
  }

  void Paint(const Rect& area) {
    X11Canvas& canvas = window_.BeginPaint(area);
    canvas.FillRect(layout_.client, colors::ButtonFace);

    const Rect& icon = layout_.icon;
    canvas.FillEllipse(icon, kStopRim);
    canvas.FillEllipse(icon.Inflate(-1), kStopRed);
    const int inset = ScaleToDensity(10, pixelsPerInch_);
    const int stroke = ScaleToDensity(3, pixelsPerInch_);
    canvas.DrawLine({icon.left + inset, icon.top + inset},
                    {icon.Right() - 1 - inset, icon.Bottom() - 1 - inset}, stroke, colors::Window);
    canvas.DrawLine({icon.Right() - 1 - inset, icon.top + inset},
                    {icon.left + inset, icon.Bottom() - 1 - inset}, stroke, colors::Window);

    for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
      canvas.DrawText(font_, layout_.textAt.x,
                      layout_.textAt.y + static_cast<int>(i) * layout_.lineHeight, layout_.lines[i],
                      colors::WindowText);
    }

    const Rect& button = layout_.button;
    const int line = LineWidthAt(pixelsPerInch_);
    canvas.FillRect(button, colors::Highlight);
    canvas.FillRect(button.Inflate(-line), pressed_ ? colors::ButtonPressed : colors::ButtonFace);
    const std::string caption = "OK";
    const int shift = pressed_ ? line : 0;
    canvas.DrawText(font_, button.left + (button.width - font_.TextWidth(caption)) / 2 + shift,
                    button.top + (button.height - font_.LineHeight()) / 2 + shift, caption,
                    colors::WindowText);
    canvas.DrawFocusRect(button.Inflate(-ScaleToDensity(3, pixelsPerInch_)));
    window_.EndPaint();
  }

  int pixelsPerInch_;  // the desktop's as the box opened; the box keeps its size
  X11Font font_;
  ErrorBoxLayout layout_;
  X11Window window_;
  bool tracking_ = false;  // the left button went down on OK and is still held
  bool pressed_ = false;   // OK is drawn pushed in: tracking with the pointer over it
};

}  // namespace

void RunErrorBox(const std::shared_ptr<Connection>& connection, EventTranslator& translator,
                 const std::string& className, const std::string& caption, const std::string& text,
                 std::deque<Event>& deferred) {
  ErrorBox box(connection, className, caption, text);
  box.Box().Show();
  while (true) {
    XEvent xevent;
    XNextEvent(connection->display, &xevent);
    Event event;
    if (!translator.Translate(xevent, event)) continue;
    if (event.window == &box.Box()) {
      if (!box.Handle(event)) return;
    } else if (event.type == Event::Type::AreaExposed || event.type == Event::Type::Activated ||
               event.type == Event::Type::Deactivated ||
               event.type == Event::Type::DensityChanged || event.type == Event::Type::Destroyed ||
               event.type == Event::Type::ShowingChanged) {
      deferred.push_back(event);
    }
  }
}

}  // namespace ui::x11
