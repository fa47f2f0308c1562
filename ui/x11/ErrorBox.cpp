// Runs the error box: creates it centred on its owner, paints it and handles its keys, its
// button and its close request in a loop of its own until it is dismissed.
#include "ui/x11/ErrorBox.h"

#include <algorithm>

#include "ui/errorbox/ErrorBoxDialog.h"
#include "ui/x11/WindowProperties.h"
#include "ui/x11/X11Font.h"
#include "ui/x11/X11Window.h"

namespace ui::x11 {
namespace {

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

// The box's window and font, and the dialog that paints it and handles its events.
class ErrorBox {
 public:
  ErrorBox(const std::shared_ptr<Connection>& connection, const std::string& className,
           const std::string& caption, const std::string& text)
      : font_(connection, errorbox::ErrorBoxFont(connection->pixelsPerInch)),
        layout_(errorbox::LayOutErrorBox(font_, text, connection->pixelsPerInch)),
        window_(connection, RequestFor(*connection, className, caption, layout_.client)),
        dialog_(window_, font_, layout_, connection->pixelsPerInch) {
    MarkAsDialog(*connection, window_.Id(), connection->lastCreated);
  }

  X11Window& Box() { return window_; }
  bool Handle(const Event& event) { return dialog_.Handle(event); }

 private:
  static WindowSpec RequestFor(const Connection& connection, const std::string& className,
                               const std::string& caption, const Rect& client) {
    const Point at = CentredPosition(connection, client);
    return {caption, className, {at.x, at.y, client.width, client.height}, true, {}, {}};
  }

  X11Font font_;
  errorbox::ErrorBoxLayout layout_;
  X11Window window_;
  errorbox::ErrorBoxDialog dialog_;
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
    } else if (errorbox::KeptForLater(event)) {
      deferred.push_back(event);
    }
  }
}

}  // namespace ui::x11
