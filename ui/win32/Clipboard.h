// Puts text on the Windows clipboard as CF_UNICODETEXT, with the line ends Windows programs
// expect.
#pragma once

#include <string>

#include "ui/win32/WindowsHeaders.h"

namespace ui::win32 {

// The class library's text ('\n' line ends, UTF-8) as Windows text: UTF-16, CR LF line ends.
std::wstring ClipboardTextOf(const std::string& text);

// Replaces what the clipboard holds with text, owned by owner. Another program may hold the
// clipboard open for a moment: it is tried a few times, a few milliseconds apart, and then given
// up (false), so that the window never waits long.
bool PutOnClipboard(HWND owner, const std::string& text);

}  // namespace ui::win32
