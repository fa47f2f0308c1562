#include "search/SearchRun.h"

#include <cassert>
#include <charconv>
#include <iterator>
#include <string>

#include "search/SecondsFormat.h"

namespace veltrum {

namespace {

// Bare captions, padded so that they paint over the longest texts of the previous run.
constexpr std::string_view FoundCaption = "Found                              ";
constexpr std::string_view ElapsedCaption = "Elapsed time                       ";

// Writes value in plain decimal from first on and returns the text, without allocating.
std::string_view Decimal(char* first, char* last, std::int64_t value) {
  return std::string_view(first,
                          static_cast<std::size_t>(std::to_chars(first, last, value).ptr - first));
}

}  // namespace

void RunSearch(MagicSearch& search, SearchDisplay& display, RunClock& clock,
               std::string_view decimalSeparator) {
  search.Count = 0;
  display.SetLineText(StatusLine::Found, FoundCaption);
  display.RepaintLine(StatusLine::Found);
  display.SetLineText(StatusLine::Elapsed, ElapsedCaption);
  display.RepaintLine(StatusLine::Elapsed);
  display.SendRepaints();

  const std::int64_t start = clock.Milliseconds();
  search.BuildQuads();
  search.Count = 0;
  search.SearchSquares([&](const Square& square) {
    char cell[24];
    for (int row = 0; row < 4; ++row)
      for (int column = 0; column < 4; ++column)
        display.SetCellText(column, row, Decimal(cell, std::end(cell), square[4 * row + column]));
    display.RepaintGrid();
    char line[24] = "N= ";
    const std::string_view count = Decimal(line + 3, std::end(line), search.Count);
    display.SetLineText(StatusLine::Index, std::string_view(line, 3 + count.size()));
    display.RepaintLine(StatusLine::Index);
    // The grid and the index line go out together: one write a square.
    display.SendRepaints();
  });
  // The measured time includes the repaints: the last of them must be on the screen.
  display.WaitUntilOnScreen();
  const std::int64_t end = clock.Milliseconds();

  // The clock is monotonic, so a run never ends before it starts.
  assert(end >= start);
  const std::int64_t elapsed = end - start;
  std::string elapsedText = "Elapsed time  ";
  elapsedText += FormatSeconds(static_cast<std::uint64_t>(elapsed), decimalSeparator);
  elapsedText += " sec";
  display.SetLineText(StatusLine::Elapsed, elapsedText);
  display.SetLineText(StatusLine::Found,
                      "Found " + std::to_string(search.Count) + " magic squares");
  display.SetBrowserPosition(static_cast<std::int16_t>(search.Count));
}

}  // namespace veltrum
