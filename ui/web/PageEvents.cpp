// The calls by which the page hands its input to the program (PageCalls.js calls them from its
// event listeners): each becomes an event of the window and is handled before the call returns,
// so that the listener knows whether the browser may still act on it.
#include <emscripten/emscripten.h>

#include "ui/web/PageKeys.h"
#include "ui/web/WebPlatform.h"
#include "ui/web/WebWindow.h"

namespace ui::web {
namespace {

// Posts an event to window id, if the program still has it.
template <class Fill>
void PostTo(int id, Event::Type type, Fill&& fill) {
  WebPlatform* platform = WebPlatform::Current();
  WebWindow* window = platform != nullptr ? platform->WindowOf(id) : nullptr;
  if (window == nullptr) return;
  Event event;
  event.type = type;
  event.window = window;
  fill(event);
  platform->Post(event);
}

MouseButton ButtonOf(int domButton) {
  switch (domButton) {
    case 0:
      return MouseButton::Left;
    case 1:
      return MouseButton::Middle;
    case 2:
      return MouseButton::Right;
    default:
      return MouseButton::Other;
  }
}

}  // namespace
}  // namespace ui::web

using ui::Event;

extern "C" {

// A key went down (down) or up; ctrl stands for the Command key on a Mac. Returns 1 when the
// program takes the key, which the browser then does not see.
EMSCRIPTEN_KEEPALIVE int veltrum_key(int window, int down, const char* key, const char* code,
                                     int shift, int alt, int ctrl, int repeat) {
  const ui::Key k = ui::web::KeyOfDom(key, code);
  if (!ui::web::ProgramTakes(k, alt != 0, ctrl != 0)) return 0;
  ui::web::PostTo(window, down ? Event::Type::KeyDown : Event::Type::KeyUp, [&](Event& e) {
    e.key = k;
    e.shift = shift != 0;
    e.alt = alt != 0;
    e.ctrl = ctrl != 0;
    e.repeat = repeat != 0;
  });
  return 1;
}

// A pointer went down (0), up (1) or moved (2) at x, y in the canvas's device pixels.
EMSCRIPTEN_KEEPALIVE void veltrum_pointer(int window, int type, int x, int y, int button,
                                          int shift) {
  const Event::Type types[] = {Event::Type::MouseDown, Event::Type::MouseUp,
                               Event::Type::MouseMove};
  if (type < 0 || type > 2) return;
  ui::web::PostTo(window, types[type], [&](Event& e) {
    e.at = {x, y};
    e.button = ui::web::ButtonOf(button);
    e.shift = shift != 0;
  });
}

// The browser ended a held pointer without its release (a touch turned into a scroll, say).
EMSCRIPTEN_KEEPALIVE void veltrum_pointer_cancelled(int window) {
  ui::web::PostTo(window, Event::Type::CaptureLost, [](Event&) {});
}

// The canvas got the keyboard focus (focused) or lost it. tab: 1 when Tab brought the focus in
// from the page before it, -1 when Shift+Tab did from the page after it: the program takes it at
// the tab stop of that end, as a Tab from outside its window would.
EMSCRIPTEN_KEEPALIVE void veltrum_focus(int window, int focused, int tab) {
  ui::web::PostTo(window, focused ? Event::Type::Activated : Event::Type::Deactivated,
                  [&](Event& e) {
                    if (focused && tab != 0) {
                      e.key = ui::Key::Tab;
                      e.shift = tab < 0;
                    }
                  });
}

// The page's device pixel ratio changed (the browser's zoom, another screen).
EMSCRIPTEN_KEEPALIVE void veltrum_density() {
  if (ui::web::WebPlatform* platform = ui::web::WebPlatform::Current()) platform->DensityChanged();
}

// The wake-up that the event loop asked for is due.
EMSCRIPTEN_KEEPALIVE void veltrum_wake() {
  if (ui::web::WebPlatform* platform = ui::web::WebPlatform::Current()) platform->Wake();
}
}
