// The title bar's colours, GTK 4's header bar in its light and dark style (Adwaita as GTK 4.8
// draws it): a gradient, a line below it, and the title and the buttons' symbols in one colour,
// which a button under the pointer or held down shows faintly behind its symbol. A window that
// does not have the keyboard shows its bar flat and its title faded, as GTK's does.
#pragma once

#include "ui/Geometry.h"

namespace ui::wayland {

struct TitleBarColors {
  Color top, bottom, line, text;
};

TitleBarColors TitleBarColorsFor(bool dark, bool active);

// a and b mixed: weight 0 is a, 256 is b.
Color Mix(Color a, Color b, int weight);

}  // namespace ui::wayland
