#pragma once

// For the benchmarks: a window in 256 palette colours on the in-memory window system, the show's
// 640 by 480 unless told.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include <tavlo/graphics.h>

namespace tavlo::bench {

// Opens a window of `mode` in 256 palette colours; false, with the benchmark marked skipped,
// when it did not open.
inline bool OpenBenchWindow(benchmark::State& state, std::int16_t mode,
                            std::string_view caption = "BENCH") {
  std::int16_t driver = Driver8Bit;
  OpenGraphics(driver, mode, caption);
  if (!GraphicsOpen()) state.SkipWithError("OpenGraphics failed");
  return GraphicsOpen();
}

// Opens the show's window; as OpenBenchWindow.
inline bool OpenShowWindow(benchmark::State& state, std::string_view caption = "BENCH") {
  return OpenBenchWindow(state, Mode640x480, caption);
}

}  // namespace tavlo::bench
