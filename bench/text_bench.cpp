// Text through the library on the show's window (640 by 480, 8-bit pages): a 20-character string
// at 16 pixels on the shown page, the same measured, turned, on a hidden page, in the opaque
// background mode, and at a size whose glyphs are rendered anew each time; and the first drawing
// of a new size, which renders its glyphs.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include <tavlo/graphics.h>

#include "bench/show_window.h"

namespace {

using tavlo::bench::OpenShowWindow;

constexpr std::string_view kTwenty = "Pack my box with liq";  // 20 characters
static_assert(kTwenty.size() == 20);

// Draws kTwenty at the middle of the page again and again; items are characters.
void DrawTwenty(benchmark::State& state) {
  for (auto _ : state) {
    tavlo::MovePen(160, 240);
    tavlo::DrawText(kTwenty);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTwenty.size()));
}

void BM_DrawText16OnShownPage(benchmark::State& state) {
  if (!OpenShowWindow(state)) return;
  tavlo::SetPenColor(15);
  tavlo::SelectTextFont(3, 0, 16);
  DrawTwenty(state);
  tavlo::CloseGraphics();
}
BENCHMARK(BM_DrawText16OnShownPage);

void BM_DrawText16OnHiddenPage(benchmark::State& state) {
  if (!OpenShowWindow(state)) return;
  tavlo::SetDrawPage(1);
  tavlo::SetPenColor(15);
  tavlo::SelectTextFont(3, 0, 16);
  DrawTwenty(state);
  tavlo::CloseGraphics();
}
BENCHMARK(BM_DrawText16OnHiddenPage);

void BM_DrawText16Opaque(benchmark::State& state) {
  if (!OpenShowWindow(state)) return;
  tavlo::SetPenColor(15);
  tavlo::SetMixMode(16);
  tavlo::SelectTextFont(3, 0, 16);
  DrawTwenty(state);
  tavlo::CloseGraphics();
}
BENCHMARK(BM_DrawText16Opaque);

void BM_DrawText16Turned(benchmark::State& state) {
  if (!OpenShowWindow(state)) return;
  tavlo::SetPenColor(15);
  tavlo::SelectTextFont(3, static_cast<std::uint16_t>(state.range(0)), 16);
  for (auto _ : state) {
    tavlo::MovePen(320, 400);
    tavlo::DrawText(kTwenty);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTwenty.size()));
  tavlo::CloseGraphics();
}
BENCHMARK(BM_DrawText16Turned)->Arg(90)->Arg(30);

void BM_TextExtent16(benchmark::State& state) {
  if (!OpenShowWindow(state)) return;
  tavlo::SelectTextFont(3, 0, 16);
  for (auto _ : state) benchmark::DoNotOptimize(tavlo::TextExtent(kTwenty));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTwenty.size()));
  tavlo::CloseGraphics();
}
BENCHMARK(BM_TextExtent16);

// At 400 pixels the glyphs are too large to keep: each drawing renders the part that shows.
void BM_DrawText400(benchmark::State& state) {
  if (!OpenShowWindow(state)) return;
  tavlo::SetPenColor(15);
  tavlo::SelectTextFont(3, 0, 400);
  for (auto _ : state) {
    tavlo::MovePen(0, 0);
    tavlo::DrawText("Ag");
  }
  state.SetItemsProcessed(state.iterations() * 2);
  tavlo::CloseGraphics();
}
BENCHMARK(BM_DrawText400)->Unit(benchmark::kMillisecond);

// A size no drawing has used yet: the glyph set is made and the 20 characters' glyphs rendered.
void BM_DrawTextNewSize(benchmark::State& state) {
  if (!OpenShowWindow(state)) return;
  tavlo::SetPenColor(15);
  std::uint16_t size = 100;
  for (auto _ : state) {
    // Sizes 100 to 199 in turn; the glyph sets keep only the last 16.
    tavlo::SelectTextFont(2, 0, size);
    size = static_cast<std::uint16_t>(size == 199 ? 100 : size + 1);
    tavlo::MovePen(0, 0);
    tavlo::DrawText(kTwenty);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTwenty.size()));
  tavlo::CloseGraphics();
}
BENCHMARK(BM_DrawTextNewSize)->Unit(benchmark::kMillisecond);

}  // namespace
