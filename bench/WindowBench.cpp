// The whole Start command on a real window, its 1760 immediate repaints included, beside a bare
// Xlib loop that draws the same 880 frames. Needs a display (DISPLAY).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ui/Application.h"
#include "ui/x11/testing/BareFrames.h"
#include "ui/x11/testing/XSession.h"
#include "window/Unit1.h"

namespace {

void BM_StartCommandOnScreen(benchmark::State& state) {
  if (Form1 == nullptr) {
    ui::Application->Initialize();
    ui::Application->CreateForm(Form1);
    Form1->Show();
    ui::x11::testing::PumpUntil(*ui::Application, [] { return Form1->Showing(); });
    ui::x11::testing::Settle(*ui::Application);
  }
  for (auto _ : state) {
    Form1->Button1Click(&Form1->Button1);
    state.PauseTiming();
    ui::Application->ProcessMessages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartCommandOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareXlibFrames(benchmark::State& state) {
  auto search = std::make_unique<veltrum::MagicSearch>();
  search->BuildQuads();
  search->Count = 0;
  std::vector<std::array<std::int32_t, 16>> squares;
  search->SearchSquares([&](const veltrum::Square& square) { squares.push_back(square); });
  ui::x11::testing::BareFrames frames;
  for (auto _ : state) frames.Draw(squares);
}
BENCHMARK(BM_BareXlibFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The round trips alone, 880 of them: the Start command makes two a square (the grid and the
// index line are each on the screen before their repaint returns), the bare loop one a frame.
void BM_RoundTrips880(benchmark::State& state) {
  ui::x11::testing::BareFrames frames;
  for (auto _ : state) frames.SyncOnly(880);
}
BENCHMARK(BM_RoundTrips880)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
