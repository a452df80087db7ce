#pragma once

#include <cstdint>

namespace tavlo::platform {

// Whether the gaps of styled lines and hatches, and the background of text, are painted in the
// background colour (opaque) or left alone (transparent).
enum class BackgroundMode : std::uint8_t { kTransparent = 1, kOpaque = 2 };

// Binary raster operations: how a pen's colour P meets the pixel D already there.
enum class RasterOp : std::uint8_t {
  kBlack = 1,         // 0
  kNotMergePen = 2,   // not (P or D)
  kMaskNotPen = 3,    // (not P) and D
  kNotCopyPen = 4,    // not P
  kMaskPenNot = 5,    // P and (not D)
  kNot = 6,           // not D
  kXorPen = 7,        // P xor D
  kNotMaskPen = 8,    // not (P and D)
  kMaskPen = 9,       // P and D
  kNotXorPen = 10,    // not (P xor D)
  kNop = 11,          // D
  kMergeNotPen = 12,  // (not P) or D
  kCopyPen = 13,      // P
  kMergePenNot = 14,  // P or (not D)
  kMergePen = 15,     // P or D
  kWhite = 16         // all bits 1
};

}  // namespace tavlo::platform
