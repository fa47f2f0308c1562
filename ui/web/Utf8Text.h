// The page's text read a character at a time, as the font draws it.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui::web {

// The next character of UTF-8 text, moving it on; a byte that starts no character stands for
// itself as a replacement character.
std::uint32_t NextCharacter(std::string_view& text);

}  // namespace ui::web
