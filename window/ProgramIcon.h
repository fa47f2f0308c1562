// The program's icon, drawn once as window/desktop/veltrum.svg and compiled in at the sizes that
// task bars and window switchers ask for.
#pragma once

#include <vector>

#include "ui/Platform.h"

// The icon at 16, 32 and 48 pixels; the pixels are static and live as long as the program.
std::vector<ui::IconImage> ProgramIconImages();
