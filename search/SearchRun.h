// The Start command: builds the quads, runs the search while showing every square as it is
// stored, then reports the elapsed time, the count and the browser position.
#pragma once

#include "search/MagicSearch.h"
#include "search/RunClock.h"
#include "search/SearchDisplay.h"

namespace veltrum {

void RunSearch(MagicSearch& search, SearchDisplay& display, RunClock& clock);

}  // namespace veltrum
