// The modal error box on Wayland: a toplevel of its own, a child of the last window made, with
// the stop icon, the text and an OK button (ui/errorbox), at the density of the outputs.
#pragma once

#include <string>

namespace ui::wayland {

class WaylandConnection;

// Shows the box and returns when it is dismissed. Input to other windows meanwhile is dropped;
// their exposures and focus changes are kept for the event loop. appId is the program's, so
// that the desktop shows its icon beside the box. Throws ui::Exception when no font opens.
void RunErrorBox(WaylandConnection& connection, const std::string& appId,
                 const std::string& caption, const std::string& text);

}  // namespace ui::wayland
