// The arithmetic of the page's text that needs no page: UTF-8 read a character at a time, and a
// line box in pixels from the font's Windows ascent and descent.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui::web {

// The next character of UTF-8 text, moving it on; a byte that starts no character stands for
// itself as a replacement character.
std::uint32_t NextCharacter(std::string_view& text);

// A line box from the font's Windows ascent and descent in font units, scaled to pixelHeight
// and rounded as GDI rounds them (the same numbers as ui/unixfont's for the same font).
struct WindowsLineBox {
  int ascent = 0, descent = 0;
};
WindowsLineBox ScaleLineBox(long winAscent, long winDescent, long unitsPerEm, int pixelHeight);

}  // namespace ui::web
