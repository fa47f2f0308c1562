// The keys of the page's keyboard events as the class library knows them, and which of them the
// program takes for its own, so that the browser keeps all the others (reload, the address bar,
// zoom, a new tab).
#pragma once

#include <string_view>

#include "ui/Platform.h"

namespace ui::web {

// The class library's key for a KeyboardEvent's key and code. The letters of the shortcuts go by
// the character they type, and by their place on the keyboard where the layout types no Latin
// letter there (a Cyrillic layout, or a Mac's Option key held).
Key KeyOfDom(std::string_view key, std::string_view code);

// Whether the desktop program has a use for the key with these modifiers (ctrl: the Command key
// on a Mac); the browser does not see those.
bool ProgramTakes(Key key, bool alt, bool ctrl);

}  // namespace ui::web
