// Opening and closing the graphics window, and a key's way from the window system to the queue,
// on the in-memory window system.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

#include "bench/show_window.h"
#include "platform/windows/headless/automation.h"

namespace {

using tavlo::bench::OpenBenchWindow;

// The first opening of a process also starts the font catalogue (fontconfig reads its
// configuration and caches). Meaningful only as the process's first opening: run it alone, with
// --benchmark_filter=FirstOpenAndClose.
void BM_FirstOpenAndCloseCycle(benchmark::State& state) {
  for (auto _ : state) {
    if (tavlo::LastColumn() != 0) {
      state.SkipWithError("a window was opened before: run this benchmark alone");
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!OpenBenchWindow(state, tavlo::Mode640x480)) return;
    tavlo::CloseGraphics();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_FirstOpenAndCloseCycle)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1);

// One opening and one closing: each waits for the window thread in 10 ms polls. Every opening
// installs the four built-in font faces. With range(0) 0 the window system refuses OpenGL, so
// that the difference is the cost of setting up the two rendering contexts and releasing them.
void BM_OpenAndCloseCycle(benchmark::State& state) {
  const bool with_opengl = state.range(0) != 0;
  tavlo::platform::headless::SetOpenGLAllowed(with_opengl);
  for (auto _ : state) {
    if (!OpenBenchWindow(state, tavlo::Mode640x480)) break;
    tavlo::CloseGraphics();
  }
  tavlo::platform::headless::SetOpenGLAllowed(true);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenAndCloseCycle)
    ->ArgName("opengl")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A character message posted to the window thread until KeyWaiting sees its code.
void BM_PostedKeyToKeyWaiting(benchmark::State& state) {
  if (!OpenBenchWindow(state, tavlo::Mode320x200)) return;
  for (auto _ : state) {
    tavlo::platform::headless::PostChar('k');
    while (!tavlo::KeyWaiting()) {
    }
    tavlo::NextKey();
  }
  state.SetItemsProcessed(state.iterations());
  tavlo::CloseGraphics();
}
BENCHMARK(BM_PostedKeyToKeyWaiting)->Unit(benchmark::kMicrosecond)->UseRealTime();

// InstallFont of one name again and again: a family that exists (from the fifteenth call on the
// face table is full, which costs the same look-up and a scan of the slots), one that does not,
// and names never asked before, which the font catalogue cannot answer from memory.
void BM_InstallFont(benchmark::State& state, std::string_view name) {
  if (!OpenBenchWindow(state, tavlo::Mode320x200)) return;
  for (auto _ : state) benchmark::DoNotOptimize(tavlo::InstallFont(name));
  state.SetItemsProcessed(state.iterations());
  tavlo::CloseGraphics();
}
BENCHMARK_CAPTURE(BM_InstallFont, present, "Liberation Sans")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(BM_InstallFont, missing, "No Such Family")->Unit(benchmark::kNanosecond);

void BM_InstallFontOfANewName(benchmark::State& state) {
  if (!OpenBenchWindow(state, tavlo::Mode320x200)) return;
  static std::uint64_t counter = 0;
  char name[32];
  for (auto _ : state) {
    std::snprintf(name, sizeof name, "Family %llu", static_cast<unsigned long long>(++counter));
    benchmark::DoNotOptimize(tavlo::InstallFont(name));
  }
  state.SetItemsProcessed(state.iterations());
  tavlo::CloseGraphics();
}
BENCHMARK(BM_InstallFontOfANewName)->Unit(benchmark::kMicrosecond);

}  // namespace
