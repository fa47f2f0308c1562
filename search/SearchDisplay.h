// What the Start command needs from the window: three status lines, the grid, immediate repaints
// and the browser position. The window implements it with its controls; tests record the calls.
#pragma once

#include <cstdint>
#include <string_view>

namespace veltrum {

enum class StatusLine {
  Found,    // the found-count line
  Elapsed,  // the elapsed-time line
  Index,    // the index line "N= ..."
};

class SearchDisplay {
 public:
  virtual ~SearchDisplay() = default;

  virtual void SetLineText(StatusLine line, std::string_view text) = 0;
  // Column and row each 0 to 3.
  virtual void SetCellText(int column, int row, std::string_view text) = 0;
  // Puts the control on the screen before returning, without running the event loop.
  virtual void RepaintLine(StatusLine line) = 0;
  virtual void RepaintGrid() = 0;
  // The browser keeps its position within 0 to 879, so a larger value rests at 879.
  virtual void SetBrowserPosition(std::int16_t position) = 0;
};

}  // namespace veltrum
