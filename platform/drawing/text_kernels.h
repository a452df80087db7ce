#pragma once

#include <array>
#include <cstdint>

#include "platform/base/geometry.h"
#include "platform/drawing/surface.h"
#include "platform/text/glyph_set.h"

// The pixels of text on a Surface: a text cell or a line across it as a filled quadrilateral, and
// the glyphs' coverage. Every kernel takes raw pixel values already resolved for the surface's
// depth and a limit already within the surface; none of them resolves colours or takes a lock.
namespace tavlo::platform::kernels {

// A point between pixels: pixel (x, y) covers [x, x + 1) by [y, y + 1).
struct Vertex {
  double x = 0;
  double y = 0;
};

// Sets to `value` every pixel within `limit` whose centre lies inside the convex quadrilateral
// with these corners (in order around it; left and top edges in, right and bottom edges out).
// Any coordinates, however far off; the work is the rows within the limit. Returns the rectangle
// of the pixels set, empty for none.
Rect FillQuad(Surface& surface, const Rect& limit, const std::array<Vertex, 4>& corners,
              std::uint32_t value);

// Paints `value` where the canvas has coverage: a pixel of a paletted surface takes it at half
// coverage (128) and above and is left alone below; a 32-bit pixel becomes the blend
// (value * c + pixel * (255 - c) + 127) / 255 of each channel. The canvas's area must lie within
// the surface.
void PaintCoverage(Surface& surface, const Coverage& canvas, std::uint32_t value);

}  // namespace tavlo::platform::kernels
