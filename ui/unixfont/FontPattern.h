// The fontconfig pattern a font request asks for: every family in one pattern, in order, so that
// fontconfig falls back through them to the first one installed; the pixel size; hinting on;
// antialiasing as requested.
#pragma once

#include <fontconfig/fontconfig.h>

#include "ui/Platform.h"

namespace ui::unixfont {

// A new pattern that the caller destroys.
FcPattern* PatternFor(const FontSpec& request);

}  // namespace ui::unixfont
