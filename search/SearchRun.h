// The Start command: builds the quads, runs the search while showing every square as it is
// stored, then reports the elapsed time, the count and the browser position.
#pragma once

#include <string_view>

#include "search/MagicSearch.h"
#include "search/RunClock.h"
#include "search/SearchDisplay.h"

namespace veltrum {

// The seconds are written with decimalSeparator, the decimal character of the user's locale,
// which the window takes from the desktop.
void RunSearch(MagicSearch& search, SearchDisplay& display, RunClock& clock,
               std::string_view decimalSeparator = ".");

}  // namespace veltrum
