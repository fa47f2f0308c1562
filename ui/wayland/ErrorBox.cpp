// Runs the error box in a loop of its own, reading the compositor's events until the box is
// dismissed; the compositor places the box, as it places every window.
#include "ui/wayland/ErrorBox.h"

#include <deque>

#include "ui/errorbox/ErrorBoxDialog.h"
#include "ui/wayland/FreeTypeFont.h"
#include "ui/wayland/WaylandConnection.h"
#include "ui/wayland/WaylandWindow.h"

namespace ui::wayland {

void RunErrorBox(WaylandConnection& connection, const std::string& appId,
                 const std::string& caption, const std::string& text) {
  const int pixelsPerInch = DesignedPixelsPerInch * connection.LargestScale();
  const FreeTypeFont font(errorbox::ErrorBoxFont(pixelsPerInch));
  const errorbox::ErrorBoxLayout layout = errorbox::LayOutErrorBox(font, text, pixelsPerInch);
  WaylandWindow* owner = connection.lastCreated;
  WaylandWindow box(connection, {caption, appId, layout.client, true, {}, appId});
  if (owner != nullptr) box.SetParent(*owner);
  errorbox::ErrorBoxDialog dialog(box, font, layout, pixelsPerInch);
  box.Show();

  std::deque<Event> kept;
  while (true) {
    if (connection.events.empty()) {
      for (const auto& entry : connection.windows) entry.second->Present();
      connection.Flush();
      connection.Dispatch(true);
      continue;
    }
    const Event event = connection.events.front();
    connection.events.pop_front();
    if (event.window == &box) {
      if (!dialog.Handle(event)) break;
    } else if (errorbox::KeptForLater(event)) {
      kept.push_back(event);
    }
  }
  connection.events.insert(connection.events.begin(), kept.begin(), kept.end());
}

}  // namespace ui::wayland
