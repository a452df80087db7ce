#pragma once

// The styles of pens and brushes, shared by the object records and the drawing kernels.

#include <cstdint>

namespace tavlo::platform {

// How a pen of width 1 alternates drawn (on) and gap (off) pixels along an outline, in pixels,
// starting on at the outline's leftmost and rightmost points: dash 12 on, 4 off; dot 2 on, 2 off;
// dash-dot 8 on, 3 off, 2 on, 3 off; dash-dot-dot 8 on, 3 off, then twice 2 on, 3 off. Gaps take
// the background colour in the opaque background mode (through the raster operation, as the
// pen's pixels do) and are left alone in the transparent one. A wider pen draws every style but
// null as a solid band; null draws nothing.
enum class PenStyle : std::uint8_t {
  kSolid = 0,
  kDash = 1,
  kDot = 2,
  kDashDot = 3,
  kDashDotDot = 4,
  kNull = 5
};

enum class BrushStyle : std::uint8_t { kSolid = 0, kHollow = 1, kHatched = 2, kPattern = 3 };

// The six hatches. Every hatch is one-pixel lines eight pixels apart, aligned to the surface
// origin: horizontal lines on rows y % 8 == 0, vertical lines on columns x % 8 == 0, lines
// rising to the right where (x + y) % 8 == 7, lines falling to the right where (x - y) % 8 == 0,
// and the two crosses as the unions of those.
enum class HatchStyle : std::uint8_t {
  kHorizontal = 0,
  kVertical = 1,
  kFallingDiagonal = 2,
  kRisingDiagonal = 3,
  kCross = 4,
  kDiagonalCross = 5
};

}  // namespace tavlo::platform
