// The Start command on a real window, on X11 and on Wayland side by side, beside a bare Xlib loop
// that draws the same 880 frames; on X11 again taking turns with a busy loop on the other core,
// and over a link with 5 ms of latency each way (a relay in front of the same server). The X11
// server is the one DISPLAY names, the compositor the one WAYLAND_DISPLAY names; a benchmark
// whose server is not given is skipped (scripts/bench.sh gives both).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BusyLoop.h"
#include "bench/LinkDelay.h"
#include "testing/x11/BareFrames.h"
#include "testing/x11/LatencyRelay.h"
#include "testing/x11/XSession.h"
#include "ui/Application.h"
#include "ui/wayland/WaylandPlatform.h"
#include "window/Unit1.h"

namespace {

using ui::x11::testing::LatencyRelay;
using veltrum::bench::BusyLoop;
using veltrum::bench::kLinkDelay;

// The main window, shown and painted on the given platform, for as long as it lives.
class ShownMainWindow {
 public:
  explicit ShownMainWindow(std::unique_ptr<ui::Platform> platform)
      : application_(std::move(platform)) {
    application_->CreateForm(Form1);
    Form1->Show();
    ui::x11::testing::PumpUntil(*application_, [] { return Form1->Showing(); });
    ui::x11::testing::Settle(*application_);
  }
  ~ShownMainWindow() { Form1 = nullptr; }
  ShownMainWindow(const ShownMainWindow&) = delete;
  ShownMainWindow& operator=(const ShownMainWindow&) = delete;

  // Paints what the run left damaged (the final texts) and waits until it is on the screen.
  void ShowFinalTexts() {
    application_->ProcessMessages();
    Form1->WaitUntilOnScreen();
  }

 private:
  ui::x11::testing::StandInApplication application_;
};

// X11 on the display that DISPLAY names, whatever Wayland compositor there is.
std::unique_ptr<ui::Platform> OpenLocalX11() {
  const char* display = std::getenv("DISPLAY");
  return ui::x11::testing::OpenPlatformOn(display != nullptr ? display : "");
}

std::vector<std::array<std::int32_t, 16>> AllSquares() {
  auto search = std::make_unique<veltrum::MagicSearch>();
  search->BuildQuads();
  search->Count = 0;
  std::vector<std::array<std::int32_t, 16>> squares;
  search->SearchSquares([&](const veltrum::Square& square) { squares.push_back(square); });
  return squares;
}

bool Given(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Skips the benchmark unless the display server it needs is given.
bool ServerGiven(benchmark::State& state, const char* variable) {
  if (Given(variable)) return true;
  state.SkipWithError((std::string(variable) + " is not set (see scripts/bench.sh)").c_str());
  return false;
}

// The Start command as the button runs it: its 1,762 immediate repaints, sent one write a square,
// and the wait for the last of them, on the backend that open gives. The event loop's paint of
// the final texts comes after, untimed.
void BM_StartCommandLocal(benchmark::State& state, const char* server,
                          std::unique_ptr<ui::Platform> (*open)()) {
  if (!ServerGiven(state, server)) return;
  ShownMainWindow window(open());
  for (auto _ : state) {
    Form1->Button1Click(&Form1->Button1);
    state.PauseTiming();
    window.ShowFinalTexts();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_StartCommandLocal, x11, "DISPLAY", OpenLocalX11)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StartCommandLocal, wayland, "WAYLAND_DISPLAY",
                  ui::wayland::OpenWaylandPlatform)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The yardstick: the same 880 frames, one flush each and one sync at the end.
void BM_BareXlibFramesLocal(benchmark::State& state) {
  if (!ServerGiven(state, "DISPLAY")) return;
  const auto squares = AllSquares();
  ui::x11::testing::BareFrames frames;
  for (auto _ : state) frames.Draw(squares);
}
BENCHMARK(BM_BareXlibFramesLocal)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both again on a busy machine: a busy loop keeps the other core to itself, so the program and
// the X server share what is left, and every system call of the client may wait for it. The two
// take turns, a run of the Start command, then the loop's 880 frames, so that both meet the same
// load, which other programs change from second to second: the time shown is the Start
// command's, "bare" the loop's and "ratio" the one over the other.
void BM_StartCommandBesideBareFramesUnderLoad(benchmark::State& state) {
  if (!ServerGiven(state, "DISPLAY")) return;
  using Clock = std::chrono::steady_clock;
  const auto squares = AllSquares();
  ShownMainWindow window(OpenLocalX11());
  ui::x11::testing::BareFrames frames;
  BusyLoop load;
  double startSeconds = 0, bareSeconds = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Form1->Button1Click(&Form1->Button1);
    const Clock::time_point startEnd = Clock::now();
    window.ShowFinalTexts();
    const Clock::time_point bare = Clock::now();
    frames.Draw(squares);
    const Clock::time_point bareEnd = Clock::now();
    const double run = std::chrono::duration<double>(startEnd - start).count();
    startSeconds += run;
    bareSeconds += std::chrono::duration<double>(bareEnd - bare).count();
    state.SetIterationTime(run);
  }
  state.counters["bare_ms"] = 1000 * bareSeconds / static_cast<double>(state.iterations());
  state.counters["ratio"] = bareSeconds > 0 ? startSeconds / bareSeconds : 0;
}
BENCHMARK(BM_StartCommandBesideBareFramesUnderLoad)->Unit(benchmark::kMillisecond)->UseManualTime();

// What a user over the link waits for: from Start to the final texts on the screen.
void BM_StartToFinalTextsOverLink(benchmark::State& state) {
  if (!ServerGiven(state, "DISPLAY")) return;
  LatencyRelay relay(kLinkDelay);
  ShownMainWindow window(ui::x11::testing::OpenPlatformOn(relay.Display()));
  for (auto _ : state) {
    Form1->Button1Click(&Form1->Button1);
    window.ShowFinalTexts();
  }
}
BENCHMARK(BM_StartToFinalTextsOverLink)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareXlibFramesOverLink(benchmark::State& state) {
  if (!ServerGiven(state, "DISPLAY")) return;
  const auto squares = AllSquares();
  LatencyRelay relay(kLinkDelay);
  ui::x11::testing::BareFrames frames(relay.Display());
  for (auto _ : state) frames.Draw(squares);
}
BENCHMARK(BM_BareXlibFramesOverLink)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
