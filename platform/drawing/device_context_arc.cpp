// DeviceContext::DrawArc: the outline's pixels come from the arc kernel a pair of mirror rows at a
// time, already clipped; this file picks the pixel mixes and the writer once and writes the runs.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>

#include "platform/drawing/arc_kernel.h"
#include "platform/drawing/device_context.h"
#include "platform/drawing/pen_dashes.h"
#include "platform/drawing/raster_op_kernels.h"

namespace tavlo::platform {

namespace {

// Writes one span of a styled pen: on pixels with the pen's mix, off pixels with the gap's, or
// not at all when there is no gap mix (transparent background mode).
void WriteStyledSpan(std::uint8_t* row, const kernels::ArcSpan& span, DashPattern dashes,
                     kernels::SpanMixer pen, kernels::PixelMix pen_mix, kernels::SpanMixer gap,
                     kernels::PixelMix gap_mix) {
  const int period = dashes.period;
  int phase = static_cast<int>(span.place % period);
  auto on_at = [&](int p) { return ((dashes.on >> p) & 1u) != 0; };
  int run_start = span.x0;
  bool run_on = on_at(phase);
  auto flush = [&](int run_end) {
    if (run_on) {
      pen(row, run_start, run_end, pen_mix);
    } else if (gap) {
      gap(row, run_start, run_end, gap_mix);
    }
  };
  for (int x = span.x0 + 1; x <= span.x1; ++x) {
    phase += span.place_step;
    if (phase < 0) phase += period;
    if (phase >= period) phase -= period;
    const bool on = on_at(phase);
    if (on != run_on) {
      flush(x);
      run_start = x;
      run_on = on;
    }
  }
  flush(span.x1 + 1);
}

// Writers of a run of `length` pixels from column x of a row, one of which is chosen per arc.
// An outline's runs are mostly a pixel or two long, where a call costs more than the pixels:
// plain stores of 8 or 32 bits are written in place, a short run as two stores that may overlap.
struct Store8 {
  std::uint8_t value;
  void operator()(std::uint8_t* row, std::int64_t x, std::int64_t length) const {
    std::uint8_t* const p = row + x;
    const auto n = static_cast<std::size_t>(length);
    if (n <= 2) {
      p[0] = value;
      p[n - 1] = value;
      return;
    }
    const std::uint64_t pattern = 0x0101010101010101u * value;
    if (n <= 4) {
      std::memcpy(p, &pattern, 2);
      std::memcpy(p + n - 2, &pattern, 2);
    } else if (n <= 8) {
      std::memcpy(p, &pattern, 4);
      std::memcpy(p + n - 4, &pattern, 4);
    } else if (n <= 16) {
      std::memcpy(p, &pattern, 8);
      std::memcpy(p + n - 8, &pattern, 8);
    } else {
      std::memset(p, value, n);
    }
  }
};

struct Store32 {
  std::uint32_t value;
  void operator()(std::uint8_t* row, std::int64_t x, std::int64_t length) const {
    std::uint8_t* const p = row + 4 * x;
    const auto n = static_cast<std::size_t>(length);
    if (n <= 2) {
      std::memcpy(p, &value, 4);
      std::memcpy(p + 4 * (n - 1), &value, 4);
    } else if (n <= 4) {
      const std::uint64_t pattern = value * std::uint64_t{0x0000000100000001u};
      std::memcpy(p, &pattern, 8);
      std::memcpy(p + 4 * (n - 2), &pattern, 8);
    } else {
      for (std::size_t i = 0; i < n; ++i) std::memcpy(p + 4 * i, &value, 4);
    }
  }
};

struct Mix {
  kernels::SpanMixer mixer;
  kernels::PixelMix mix;
  void operator()(std::uint8_t* row, std::int64_t x, std::int64_t length) const {
    mixer(row, static_cast<int>(x), static_cast<int>(x + length), mix);
  }
};

// Where a surface's rows start.
struct Rows {
  std::uint8_t* row0;
  std::ptrdiff_t pitch;
  std::uint8_t* operator[](std::int64_t y) const { return row0 + y * pitch; }
};

// The loops that hand an outline's pixels to a writer. They take their own copies of the rows
// and the writer: the pixels written might, for all the compiler knows, land in anything that
// the loop reads through a reference. Each is a function of its own, so that the compiler
// gives its loop the registers.
template <class WriteSpan>
[[gnu::noinline]] void DrawSpans(kernels::ArcOutline& outline, const Rows rows,
                                 const WriteSpan write) {
  std::array<kernels::ArcSpan, kernels::kArcSpanBatch> spans;
  while (const int count = outline.NextSpans(spans)) {
    for (const kernels::ArcSpan& s : std::span(spans).first(static_cast<std::size_t>(count))) {
      write(rows[s.y], s);
      if (s.mirror_y != s.y) write(rows[s.mirror_y], s);
    }
  }
}

template <class WriteRun>
[[gnu::noinline]] void DrawMirrorRuns(kernels::ArcOutline& outline, const Rows rows,
                                      const WriteRun write) {
  outline.ForEachMirrorRun([=](std::int64_t y, std::int64_t mirror_y, std::int64_t x0,
                               std::int64_t x1, std::int64_t length) {
    std::uint8_t* const upper = rows[y];
    std::uint8_t* const lower = rows[mirror_y];
    write(upper, x0, length);
    if (x1 != x0) write(upper, x1, length);
    if (lower == upper) return;
    write(lower, x0, length);
    if (x1 != x0) write(lower, x1, length);
  });
}

}  // namespace

void DeviceContext::DrawArc(const Rect& box, Point start, Point end) {
  if (surface_ == nullptr) return;
  const PenRecord& pen = pen_record_;
  if (pen.style == PenStyle::kNull || raster_op_ == RasterOp::kNop) return;
  Rect visible = surface_->bounds();
  if (clip_) visible = Intersect(visible, *clip_);
  if (visible.Empty()) return;

  const bool styled = pen.width <= 1 && pen.style != PenStyle::kSolid;
  kernels::ArcOutline outline(box, start, end, pen.width, visible, styled);
  if (outline.Empty()) return;

  const int bpp = surface_->bits_per_pixel();
  const kernels::PixelMix pen_mix = kernels::MixOf(raster_op_, Resolve(pen.color), bpp);
  const kernels::SpanMixer pen_mixer = kernels::SpanMixerFor(bpp, pen_mix);
  kernels::PixelMix gap_mix;
  kernels::SpanMixer gap_mixer = nullptr;
  if (styled && background_mode_ == BackgroundMode::kOpaque) {
    gap_mix = kernels::MixOf(raster_op_, Resolve(background_color_), bpp);
    gap_mixer = kernels::SpanMixerFor(bpp, gap_mix);
  }
  const DashPattern dashes = DashPatternOf(pen.style);

  std::unique_lock<std::mutex> lock;
  if (window_) lock = std::unique_lock(window_->mutex());
  // Row y starts at row0 + y * pitch, whichever way the rows lie in memory.
  const Rows rows{surface_->Row(0),
                  surface_->height() > 1 ? surface_->Row(1) - surface_->Row(0) : std::ptrdiff_t{0}};
  if (styled) {
    DrawSpans(outline, rows, [=](std::uint8_t* row, const kernels::ArcSpan& s) {
      WriteStyledSpan(row, s, dashes, pen_mixer, pen_mix, gap_mixer, gap_mix);
    });
  } else {
    auto draw = [&](auto write) {
      if (outline.Simple()) {
        DrawMirrorRuns(outline, rows, write);
      } else {
        DrawSpans(outline, rows, [write](std::uint8_t* row, const kernels::ArcSpan& s) {
          write(row, s.x0, s.x1 - s.x0 + 1);
        });
      }
    };
    if (pen_mix.keep == 0 && bpp == 8) {
      draw(Store8{static_cast<std::uint8_t>(pen_mix.flip)});
    } else if (pen_mix.keep == 0 && bpp == 32) {
      draw(Store32{pen_mix.flip});
    } else {
      draw(Mix{pen_mixer, pen_mix});
    }
  }
  surface_->MarkChanged(outline.touched());
}

}  // namespace tavlo::platform
