#pragma once

// The pictures the tool writes: made smaller, and made into GIF frames.

#include "testing/inspect.h"
#include "tools/gif/gif.h"

namespace tavlo::snapshot {

// The largest shrink factor accepted.
inline constexpr int kMaxShrink = 4;

// Every `factor`-th pixel of every `factor`-th row, from the top left: (width + factor - 1) /
// factor pixels wide, and as high. Taking pixels rather than averaging them keeps each colour
// (each index of a page) one that the picture has; the programs draw cells two pixels apart, and
// the even pixels hold each cell's colour. `factor` is 1 to kMaxShrink.
inspect::RgbPicture Shrink(const inspect::RgbPicture& picture, int factor);
inspect::IndexedPicture Shrink(const inspect::IndexedPicture& picture, int factor);

// A page as a GIF frame: one index a pixel, and the page's colour table as the palette.
gif::Frame PageFrame(const inspect::IndexedPicture& page);

}  // namespace tavlo::snapshot
