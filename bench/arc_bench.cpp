// DeviceContext::DrawArc on an 8-bit 640 by 480 memory context: whole circles centred on the
// surface (radius 65535 has no pixel on it), a radius-65535 circle whose outline crosses the
// surface, and a full-surface FillRect on the same context for scale. Items are circles (or
// fills). The peer of the circles is a plain midpoint-circle loop into an 8-bit buffer of the
// same size; the counter "pixels" says how many pixels one circle writes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/drawing/device_context.h"
#include "platform/drawing/surface.h"
#include "platform/objects/objects.h"

namespace {

using namespace tavlo::platform;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// An 8-bit memory context with a pen selected; tidies up after itself.
class Page {
 public:
  explicit Page(const PenRecord& pen)
      : surface_(Surface::Create(kWidth, kHeight, 8, 256)),
        bitmap_(CreateBitmap(surface_)),
        pen_(CreatePen(pen)),
        dc_(DeviceContext::CreateMemory()) {
    dc_->SelectBitmap(bitmap_);
    dc_->SelectPen(pen_);
  }
  ~Page() {
    dc_->SelectPen(StockPen());
    dc_->SelectBitmap(StockBitmap());
    DeleteObject(pen_);
    DeleteObject(bitmap_);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  DeviceContext& dc() { return *dc_; }
  const Surface& surface() const { return *surface_; }

 private:
  std::shared_ptr<Surface> surface_;
  BitmapHandle bitmap_;
  PenHandle pen_;
  std::unique_ptr<DeviceContext> dc_;
};

// The box and the ray of a whole circle, as a caller makes them for a centre and radius.
void DrawCircle(DeviceContext& dc, std::int32_t cx, std::int32_t cy, std::int32_t radius) {
  dc.DrawArc(Rect{cx - radius, cy - radius, cx + radius + 1, cy + radius + 1},
             Point{cx + radius, cy}, Point{cx + radius, cy});
}

// The pixels of the page that hold `value`.
int CountPixels(const Surface& surface, std::uint32_t value) {
  int count = 0;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) count += surface.PixelAt(x, y) == value ? 1 : 0;
  }
  return count;
}

void CircleMemory8(benchmark::State& state) {
  const auto radius = static_cast<std::int32_t>(state.range(0));
  Page page(PenRecord{PenStyle::kSolid, 1, PaletteIndexColor(42)});
  for (auto _ : state) DrawCircle(page.dc(), 320, 240, radius);
  benchmark::DoNotOptimize(page.surface().PixelAt(320 + 2, 240));
  state.SetItemsProcessed(state.iterations());
  state.counters["pixels"] = CountPixels(page.surface(), 42);
}
BENCHMARK(CircleMemory8)->Arg(2)->Arg(50)->Arg(65535);

// The textbook midpoint circle: one octant stepped with an integer error term, each step storing
// its eight mirror images. No clipping, no raster operation, no dashes. Returns the stores made.
// A call per circle, as a drawing call is.
[[gnu::noinline]] int MidpointCircle(std::uint8_t* pixels, int cx, int cy, int radius,
                                     std::uint8_t value) {
  int x = radius;
  int y = 0;
  int error = 1 - radius;
  int stores = 0;
  while (x >= y) {
    pixels[(cy + y) * kWidth + cx + x] = value;
    pixels[(cy + y) * kWidth + cx - x] = value;
    pixels[(cy - y) * kWidth + cx + x] = value;
    pixels[(cy - y) * kWidth + cx - x] = value;
    pixels[(cy + x) * kWidth + cx + y] = value;
    pixels[(cy + x) * kWidth + cx - y] = value;
    pixels[(cy - x) * kWidth + cx + y] = value;
    pixels[(cy - x) * kWidth + cx - y] = value;
    stores += 8;
    ++y;
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      --x;
      error += 2 * (y - x) + 1;
    }
  }
  return stores;
}

// The peer of CircleMemory8 at the same radius: "pixels" counts its stores, mirror images that
// fall on the same pixel included.
void MidpointCircleLoop8(benchmark::State& state) {
  const auto radius = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight);
  int stores = 0;
  for (auto _ : state) {
    stores = MidpointCircle(pixels.data(), 320, 240, radius, 42);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(pixels.data());
  state.SetItemsProcessed(state.iterations());
  state.counters["pixels"] = stores;
  state.counters["distinct"] = static_cast<double>(std::count(pixels.begin(), pixels.end(), 42));
}
BENCHMARK(MidpointCircleLoop8)->Arg(2)->Arg(50);

// The same circles with the exclusive-or pen, which reads every pixel it writes.
void CircleXorMemory8(benchmark::State& state) {
  const auto radius = static_cast<std::int32_t>(state.range(0));
  Page page(PenRecord{PenStyle::kSolid, 1, PaletteIndexColor(42)});
  page.dc().SetRasterOp(RasterOp::kXorPen);
  for (auto _ : state) DrawCircle(page.dc(), 320, 240, radius);
  benchmark::DoNotOptimize(page.surface().PixelAt(320 + 2, 240));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CircleXorMemory8)->Arg(2)->Arg(50);

// Three quarters of the same circles, from 90 degrees round to 0: rows cut by the rays.
void ThreeQuarterArcMemory8(benchmark::State& state) {
  const auto radius = static_cast<std::int32_t>(state.range(0));
  Page page(PenRecord{PenStyle::kSolid, 1, PaletteIndexColor(42)});
  for (auto _ : state) {
    page.dc().DrawArc(Rect{320 - radius, 240 - radius, 320 + radius + 1, 240 + radius + 1},
                      Point{320, 240 - radius}, Point{320 + radius, 240});
  }
  benchmark::DoNotOptimize(page.surface().PixelAt(320 + 2, 240));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ThreeQuarterArcMemory8)->Arg(50);

// A radius-65535 circle whose top passes through the middle of the surface, solid and dotted.
void HugeCircleCrossingMemory8(benchmark::State& state) {
  const auto style = static_cast<PenStyle>(state.range(0));
  Page page(PenRecord{style, 1, PaletteIndexColor(42)});
  page.dc().SetBackgroundMode(BackgroundMode::kOpaque);
  for (auto _ : state) DrawCircle(page.dc(), 320, 240 + 65535, 65535);
  benchmark::DoNotOptimize(page.surface().PixelAt(320, 240));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HugeCircleCrossingMemory8)
    ->Arg(static_cast<int>(PenStyle::kSolid))
    ->Arg(static_cast<int>(PenStyle::kDot));

void FullSurfaceFillMemory8(benchmark::State& state) {
  Page page(PenRecord{PenStyle::kSolid, 1, PaletteIndexColor(42)});
  const BrushHandle brush =
      CreateBrush(BrushRecord{BrushStyle::kSolid, HatchStyle::kHorizontal, PaletteIndexColor(7)});
  page.dc().SelectBrush(brush);
  for (auto _ : state) page.dc().FillRect(Rect{0, 0, kWidth, kHeight});
  benchmark::DoNotOptimize(page.surface().PixelAt(1, 1));
  state.SetItemsProcessed(state.iterations());
  page.dc().SelectBrush(StockBrush());
  DeleteObject(brush);
}
BENCHMARK(FullSurfaceFillMemory8);

}  // namespace
