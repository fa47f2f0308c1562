// The properties that tell the window manager how to treat a top-level window: title, class,
// position and size hints, allowed functions and decorations, close protocol, icon and dialog
// type.
#pragma once

#include <X11/Xlib.h>

#include "ui/Platform.h"
#include "ui/x11/Connection.h"

namespace ui::x11 {

void SetWindowProperties(const Connection& connection, Window window, const WindowSpec& request);

// The position and size hints alone, again when the client size changes: a fixed-size window
// has equal minimum and maximum sizes.
void SetSizeHints(Display* display, Window window, const WindowSpec& request);

// Makes window a dialog kept above owner.
void MarkAsDialog(const Connection& connection, Window window, Window owner);

}  // namespace ui::x11
