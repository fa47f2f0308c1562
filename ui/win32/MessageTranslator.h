// Turns window messages into the class library's events: mouse buttons and moves, keys with
// their Shift, Ctrl and Alt states and repeat flag, focus changes and close requests.
#pragma once

#include "ui/Platform.h"
#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

Key KeyOfVirtualKey(WPARAM virtualKey);

// The Shift and Ctrl states when a message was sent, which key messages do not carry.
struct HeldKeys {
  bool shift = false;
  bool ctrl = false;
};

// Fills event (all but its window) from a message; false for messages the library does not see.
bool TranslateWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, HeldKeys held,
                            Event& event);

}  // namespace ui::win32
