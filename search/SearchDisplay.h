// What the Start command needs from the window: three status lines, the grid, immediate repaints,
// the wait for the screen and the browser position. The window implements it with its controls;
// tests record the calls.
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
  // Paints the control at once, without running the event loop, and sends it on to the screen
  // without waiting: repaints reach the screen in the order they were made.
  virtual void RepaintLine(StatusLine line) = 0;
  virtual void RepaintGrid() = 0;
  // The browser keeps its position within 0 to 879, so a larger value rests at 879.
  virtual void SetBrowserPosition(std::int16_t position) = 0;
  // Returns once everything repainted so far is on the screen, so that a time read afterwards
  // includes the drawing.
  virtual void WaitUntilOnScreen() = 0;
};

}  // namespace veltrum
