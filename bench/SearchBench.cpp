// The search alone, and the whole Start command against a display that draws nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "search/SearchRun.h"

namespace veltrum {
namespace {

void BM_BuildQuadsAndSearch(benchmark::State& state) {
  auto search = std::make_unique<MagicSearch>();
  for (auto _ : state) {
    // BuildQuads raises Count before each store, so only a start at 0 fills entries 1 to 86.
    search->Count = 0;
    search->BuildQuads();
    // The build leaves Count at 86 and the search stores from Squares[Count] on: without this
    // reset the 880 squares would run to index 965, past the last one, 879.
    search->Count = 0;
    search->SearchSquares([](const Square& square) { benchmark::DoNotOptimize(&square); });
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildQuadsAndSearch)->Unit(benchmark::kMicrosecond);

class NullDisplay final : public SearchDisplay {
 public:
  // DoNotOptimize counts as a use of the text, which is otherwise dropped here.
  void SetLineText(StatusLine, std::string_view text) override { benchmark::DoNotOptimize(text); }
  void SetCellText(int, int, std::string_view text) override { benchmark::DoNotOptimize(text); }
  void RepaintLine(StatusLine) override {}
  void RepaintGrid() override {}
  void SetBrowserPosition(std::int16_t) override {}
  void WaitUntilOnScreen() override {}
};

void BM_RunSearch(benchmark::State& state) {
  auto search = std::make_unique<MagicSearch>();
  NullDisplay display;
  SteadyRunClock clock;
  for (auto _ : state) RunSearch(*search, display, clock);
}
BENCHMARK(BM_RunSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace veltrum
