// What the Start command needs from the window: three status lines, the grid, immediate repaints
// sent on step by step, the wait for the screen and the browser position. The window implements
// it with its controls; tests record the calls.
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
  // Paints the control at once, without running the event loop and without waiting: repaints
  // reach the screen in the order they were made, with the next SendRepaints at the latest.
  virtual void RepaintLine(StatusLine line) = 0;
  virtual void RepaintGrid() = 0;
  // Sends the repaints made since the last send on to the screen together, without waiting: one
  // write to the display per step of the run, however many controls the step repainted. A
  // display whose repaints go out one by one has nothing to do here.
  virtual void SendRepaints() {}
  // The browser keeps its position within 0 to 879, so a larger value rests at 879.
  virtual void SetBrowserPosition(std::int16_t position) = 0;
  // Returns once everything repainted so far is on the screen, so that a time read afterwards
  // includes the drawing.
  virtual void WaitUntilOnScreen() = 0;
};

}  // namespace veltrum
