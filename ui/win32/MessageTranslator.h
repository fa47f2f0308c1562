// Turns window messages into the class library's events: mouse buttons and moves, keys with
// their Shift state and repeat flag, focus changes and close requests.
#pragma once

#include "ui/Platform.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

Key KeyOfVirtualKey(WPARAM virtualKey);

// Fills event (all but its window) from a message; false for messages the library does not see.
// shiftDown is the Shift state when the message was sent, which key messages do not carry.
bool TranslateWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool shiftDown,
                            Event& event);

}  // namespace ui::win32
