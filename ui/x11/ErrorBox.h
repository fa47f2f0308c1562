// The modal error box on X11: a dialog window, transient for the last window made, centred on it,
// with the stop icon, the text and an OK button (ui/errorbox).
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "ui/Platform.h"
#include "ui/x11/Connection.h"
#include "ui/x11/EventTranslator.h"

namespace ui::x11 {

// Shows the box over the last created window and returns when it is dismissed. Input to other
// windows meanwhile is dropped; their exposures and focus changes go to deferred.
void RunErrorBox(const std::shared_ptr<Connection>& connection, EventTranslator& translator,
                 const std::string& className, const std::string& caption, const std::string& text,
                 std::deque<Event>& deferred);

}  // namespace ui::x11
