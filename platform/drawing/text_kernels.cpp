/*
 * Fills text cells and lines as convex quadrilaterals, and paints glyph coverage onto a Surface.
 * FillQuad intersects each row's centre line with the four edges and hands the run to StoreRun,
 * which picks the solid-fill kernel for the depth. FillQuad returns the union of the runs it set.
 * PaintCoverage thresholds coverage for paletted depths and blends each channel at 32 bits.
 */
#include "platform/drawing/text_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/drawing/fill_kernels.h"

namespace tavlo::platform::kernels {

namespace {

// The first whole number at or above `v`, kept within [low, high] before it becomes an integer,
// so that coordinates far off the surface cannot overflow.
std::int32_t CeilWithin(double v, std::int32_t low, std::int32_t high) {
  // The test is written as !(v > low) so that a NaN, which fails every comparison, lands on low.
  // For example, with high 480, v = 1e12 gives 480 and v = 2.3 gives 3.
  if (!(v > low)) return low;  // also for NaN
  if (v > high) return high;
  return static_cast<std::int32_t>(std::ceil(v));
}

void StoreRun(Surface& surface, std::int32_t y, std::int32_t left, std::int32_t right,
              std::uint32_t value) {
  std::uint8_t* const row = surface.Row(y);
  const Rows rows{row, 0, 1};
  switch (surface.bits_per_pixel()) {
    case 8:
      FillSolid8(rows, left, right - left, static_cast<std::uint8_t>(value));
      break;
    case 32:
      FillSolid32(rows, left, right - left, value);
      break;
    default:
      // The packed kernel takes the end column, whereas the 8- and 32-bit kernels take a count.
      FillSolidPacked(rows, left, right, surface.bits_per_pixel(), value);
  }
}

std::uint32_t Blend(std::uint32_t over, std::uint32_t under, std::uint32_t coverage) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t a = (over >> shift) & 0xFF;
    const std::uint32_t b = (under >> shift) & 0xFF;
    // Each channel is mixed with rounding: over 200, under 100 and coverage 128 give (25600 +
    // 12700 + 127) / 255 = 150. The top byte stays 0.
    out |= ((a * coverage + b * (255 - coverage) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

Rect FillQuad(Surface& surface, const Rect& limit, const std::array<Vertex, 4>& corners,
              std::uint32_t value) {
  if (limit.Empty()) return Rect{};
  double top = corners[0].y;
  double bottom = corners[0].y;
  for (const Vertex& v : corners) {
    top = std::min(top, v.y);
    bottom = std::max(bottom, v.y);
  }
  // Rows whose centre y + 0.5 lies in [top, bottom).
  const std::int32_t first = CeilWithin(top - 0.5, limit.top, limit.bottom);
  // Corners spanning y 2.2 to 5.7 give first = ceil(1.7) = 2 and end = ceil(5.2) = 6, so the
  // filled rows are 2 to 5, whose centres 2.5 to 5.5 lie inside.
  const std::int32_t end = CeilWithin(bottom - 0.5, limit.top, limit.bottom);
  Rect touched;
  for (std::int32_t y = first; y < end; ++y) {
    const double centre = y + 0.5;
    double from = std::numeric_limits<double>::infinity();
    double to = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Vertex& a = corners[i];
      const Vertex& b = corners[(i + 1) % corners.size()];
      // The half-open test never matches a horizontal edge, so b.y - a.y is never zero in the
      // division below.
      if ((a.y <= centre && centre < b.y) || (b.y <= centre && centre < a.y)) {
        const double x = a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y);
        from = std::min(from, x);
        to = std::max(to, x);
      }
    }
    // Columns whose centre x + 0.5 lies in [from, to).
    const std::int32_t left = CeilWithin(from - 0.5, limit.left, limit.right);
    const std::int32_t right = CeilWithin(to - 0.5, limit.left, limit.right);
    // A row that crosses no edge keeps from at +infinity and to at -infinity, so left ends at
    // limit.right and right at limit.left, and the row is skipped.
    if (left >= right) continue;
    StoreRun(surface, y, left, right, value);
    touched = Union(touched, Rect{left, y, right, y + 1});
  }
  return touched;
}

void PaintCoverage(Surface& surface, const Coverage& canvas, std::uint32_t value) {
  const Rect& area = canvas.area;
  const auto width = static_cast<std::size_t>(area.Width());
  const int bpp = surface.bits_per_pixel();
  const auto left = static_cast<std::size_t>(area.left);
  // One loop per depth, each simple enough for the compiler to do many pixels at a time.
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* const coverage =
        canvas.values.data() + static_cast<std::size_t>(y - area.top) * width;
    std::uint8_t* const row = surface.Row(y);
    if (bpp == 8) {
      std::uint8_t* const pixels = row + left;
      const auto ink = static_cast<std::uint8_t>(value);
      for (std::size_t i = 0; i < width; ++i) pixels[i] = coverage[i] >= 128 ? ink : pixels[i];
    } else if (bpp == 32) {
      std::uint8_t* const pixels = row + 4 * left;
      for (std::size_t i = 0; i < width; ++i) {
        const std::uint32_t c = coverage[i];
        // Zero coverage leaves the pixel unchanged, and full coverage stores value without
        // blending.
        if (c == 0) continue;
        std::uint32_t under = 0;
        std::memcpy(&under, pixels + 4 * i, 4);
        const std::uint32_t mixed = c == 255 ? value : Blend(value, under, c);
        std::memcpy(pixels + 4 * i, &mixed, 4);
      }
    } else {
      for (std::size_t i = 0; i < width; ++i) {
        // At 1 and 4 bits, SetPixelAt packs each pixel's bits into place.
        if (coverage[i] >= 128) surface.SetPixelAt(area.left + static_cast<int>(i), y, value);
      }
    }
  }
}

}  // namespace tavlo::platform::kernels
