// The line boxes Windows' GDI gives the form's font, IPAPGothic, at the heights the form uses
// from 96 to 288 dpi: what Wine's GDI reports (GetTextMetrics: tmAscent, tmDescent).
#pragma once

namespace ui::unixfont::testing {

struct GdiLineBox {
  int pixels, ascent, descent;
};

inline constexpr GdiLineBox kIpaPGothicLineBoxes[] = {{12, 11, 2}, {15, 13, 3}, {18, 16, 4},
                                                      {24, 21, 5}, {30, 26, 6}, {36, 32, 7}};

}  // namespace ui::unixfont::testing
