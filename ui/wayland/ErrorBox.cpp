// Runs the error box in a loop of its own, reading the compositor's events until the box is
// dismissed; the compositor places the box, as it places every window. The box opens at the
// outputs' density and follows the one the compositor tells for it (a fractional scale comes
// only once the box is configured), laid out anew each time.
#include "ui/wayland/ErrorBox.h"

#include <deque>
#include <memory>

#include "ui/errorbox/ErrorBoxDialog.h"
#include "ui/wayland/FreeTypeFont.h"
#include "ui/wayland/WaylandConnection.h"
#include "ui/wayland/WaylandWindow.h"

namespace ui::wayland {
namespace {

// The box's text laid out at one density: its font, where everything goes, and the dialog.
class LaidOutBox {
 public:
  LaidOutBox(const std::string& text, int pixelsPerInch)
      : pixelsPerInch_(pixelsPerInch),
        font_(errorbox::ErrorBoxFont(pixelsPerInch)),
        layout_(errorbox::LayOutErrorBox(font_, text, pixelsPerInch)) {}

  const Rect& Client() const { return layout_.client; }
  errorbox::ErrorBoxDialog& Dialog() { return *dialog_; }

  // Gives box the layout's size and the dialog that runs in it.
  void ShowIn(WaylandWindow& box) {
    box.ResizeClient(layout_.client.width, layout_.client.height);
    dialog_ = std::make_unique<errorbox::ErrorBoxDialog>(box, font_, layout_, pixelsPerInch_);
  }

 private:
  int pixelsPerInch_;
  FreeTypeFont font_;
  errorbox::ErrorBoxLayout layout_;
  std::unique_ptr<errorbox::ErrorBoxDialog> dialog_;
};

}  // namespace

void RunErrorBox(WaylandConnection& connection, const std::string& appId,
                 const std::string& caption, const std::string& text) {
  auto laidOut =
      std::make_unique<LaidOutBox>(text, DesignedPixelsPerInch * connection.LargestScale());
  WaylandWindow* owner = connection.lastCreated;
  WaylandWindow box(connection, {caption, appId, laidOut->Client(), true, {}, appId});
  if (owner != nullptr) box.SetParent(*owner);
  laidOut->ShowIn(box);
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
    if (event.window == &box && event.type == Event::Type::DensityChanged) {
      laidOut = std::make_unique<LaidOutBox>(text, event.pixelsPerInch);
      laidOut->ShowIn(box);
      Event exposed;
      exposed.type = Event::Type::AreaExposed;
      exposed.window = &box;
      exposed.area = laidOut->Client();
      laidOut->Dialog().Handle(exposed);
    } else if (event.window == &box) {
      if (!laidOut->Dialog().Handle(event)) break;
    } else if (errorbox::KeptForLater(event)) {
      kept.push_back(event);
    }
  }
  connection.events.insert(connection.events.begin(), kept.begin(), kept.end());
}

}  // namespace ui::wayland
