// OpenGL on a Tavlo window: a clear and a shaded triangle flushed onto an 8-bit page, a 32-bit
// page and the window, beside the same drawing in a plain context of the renderer's; and the
// parts of the hand-off apart: setting up a pair of contexts, looking for a new picture, and
// putting a picture onto a surface.

#include <GL/gl.h>
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <tavlo/graphics.h>
#include "platform/drawing/device_context.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/window_surface.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/picture_delivery.h"
#include "platform/gl/pixel_format.h"
#include "platform/gl/render_buffer.h"
#include "platform/objects/objects.h"

namespace {

namespace pf = tavlo::platform;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The frame drawn in every benchmark: a clear and a triangle shaded from three corners, over
// most of the surface, then glFinish.
void DrawFrame() {
  glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex2f(-0.9f, -0.9f);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex2f(0.9f, -0.9f);
  glColor3f(0.0f, 0.0f, 1.0f);
  glVertex2f(0.0f, 0.9f);
  glEnd();
  glFinish();
}

void CountFrames(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations());
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kWidth * kHeight, benchmark::Counter::kIsRate);
}

// The frame on a Tavlo window: range(0) is the driver (3: 8-bit page, 9: 32-bit page), range(1)
// 1 for the window itself. Each glFinish delivers the picture, converted where the page is
// paletted.
void BM_GlFrame(benchmark::State& state) {
  std::int16_t driver = static_cast<std::int16_t>(state.range(0));
  std::int16_t mode = tavlo::Mode640x480;
  tavlo::OpenGraphics(driver, mode, "BENCH");
  if (tavlo::LastResult() != tavlo::ResultOk) {
    state.SkipWithError("no window with OpenGL");
    if (tavlo::GraphicsOpen()) tavlo::CloseGraphics();
    return;
  }
  tavlo::SetOpenGLMode(state.range(1) != 0);
  for (auto _ : state) DrawFrame();
  CountFrames(state);
  tavlo::CloseGraphics();
}
BENCHMARK(BM_GlFrame)
    ->ArgNames({"driver", "window"})
    ->Args({3, 0})
    ->Args({9, 0})
    ->Args({3, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The peer: the same frame in a context of the renderer's own, into a buffer of the program's.
void BM_GlFramePlainRenderer(benchmark::State& state) {
  std::vector<std::uint32_t> buffer(static_cast<std::size_t>(kWidth) * kHeight);
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
  if (context == nullptr ||
      !OSMesaMakeCurrent(context, buffer.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) DrawFrame();
  CountFrames(state);
  OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
  OSMesaDestroyContext(context);
}
BENCHMARK(BM_GlFramePlainRenderer)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A picture as the renderer leaves the frame above, to deliver without the renderer.
std::unique_ptr<pf::RenderBuffer> RenderedFrame() {
  auto buffer = pf::RenderBuffer::Create(kWidth, kHeight);
  OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
  OSMesaMakeCurrent(context, buffer->data(), GL_UNSIGNED_BYTE, kWidth, kHeight);
  DrawFrame();
  OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
  OSMesaDestroyContext(context);
  return buffer;
}

// Putting the frame onto a surface of range(0) bits; with range(1) 1 a change of the colour
// table before each frame makes the nearest-entry search start afresh.
void BM_DeliverPicture(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const bool cold = state.range(1) != 0;
  const auto buffer = RenderedFrame();
  auto target = pf::Surface::Create(kWidth, kHeight, bits, bits == 32 ? 0 : 1 << bits);
  std::mt19937 rng(7);
  std::vector<pf::ColorTableEntry> table(bits == 32 ? 0 : std::size_t{1} << bits);
  for (auto& entry : table) {
    entry = pf::ColorTableEntry{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                                static_cast<std::uint8_t>(rng()), 0};
  }
  target->SetColorTable(0, table);
  pf::NearestEntryFinder finder;
  for (auto _ : state) {
    if (cold && !table.empty()) {
      state.PauseTiming();
      table[0].red = static_cast<std::uint8_t>(table[0].red + 1);
      target->SetColorTable(0, table);
      state.ResumeTiming();
    }
    pf::DeliverPicture(*buffer, *target, finder);
    benchmark::DoNotOptimize(target->Row(0));
  }
  CountFrames(state);
}
BENCHMARK(BM_DeliverPicture)
    ->ArgNames({"bits", "cold"})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({32, 0})
    ->Unit(benchmark::kMicrosecond);

// The look for a new picture when there is none: what each delivery point costs a program that
// draws nothing with OpenGL.
void BM_TakeWithNothingNew(benchmark::State& state) {
  auto page = pf::Surface::Create(kWidth, kHeight, 8, 256);
  const pf::BitmapHandle bitmap = pf::CreateBitmap(page);
  auto dc = pf::DeviceContext::CreateMemory();
  dc->SelectBitmap(bitmap);
  pf::PixelFormatDescriptor wanted;
  wanted.flags = pf::kPfdSupportOpenGL;
  pf::SetPixelFormat(*dc, pf::ChoosePixelFormat(*dc, wanted), wanted);
  const pf::GlContextHandle context = pf::CreateGlContext(*dc);
  if (!pf::MakeGlContextCurrent(dc.get(), context)) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(pf::TakeGlPicture(context));
  pf::MakeGlContextCurrent(nullptr, {});
  pf::DeleteGlContext(context);
  dc->SelectBitmap(pf::StockBitmap());
  pf::DeleteObject(bitmap);
}
BENCHMARK(BM_TakeWithNothingNew);

// Making and deleting the two contexts of a window, as opening and closing do, without the
// window: pixel formats, contexts, the page context made current.
void BM_ContextPairSetUp(benchmark::State& state) {
  auto window_dc =
      pf::DeviceContext::CreateForWindow(std::make_shared<pf::WindowSurface>(kWidth, kHeight));
  for (auto _ : state) {
    auto page = pf::Surface::Create(kWidth, kHeight, 8, 256);
    const pf::BitmapHandle bitmap = pf::CreateBitmap(page);
    auto page_dc = pf::DeviceContext::CreateMemory();
    page_dc->SelectBitmap(bitmap);
    pf::PixelFormatDescriptor wanted;
    wanted.flags = pf::kPfdSupportOpenGL;
    pf::SetPixelFormat(*window_dc, pf::ChoosePixelFormat(*window_dc, wanted), wanted);
    pf::SetPixelFormat(*page_dc, pf::ChoosePixelFormat(*page_dc, wanted), wanted);
    const pf::GlContextHandle window_gl = pf::CreateGlContext(*window_dc);
    const pf::GlContextHandle page_gl = pf::CreateGlContext(*page_dc);
    if (!pf::MakeGlContextCurrent(page_dc.get(), page_gl)) {
      state.SkipWithError("no renderer");
      return;
    }
    pf::MakeGlContextCurrent(nullptr, {});
    pf::DeleteGlContext(window_gl);
    pf::DeleteGlContext(page_gl);
    page_dc->SelectBitmap(pf::StockBitmap());
    pf::DeleteObject(bitmap);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContextPairSetUp)->Unit(benchmark::kMillisecond);

}  // namespace
