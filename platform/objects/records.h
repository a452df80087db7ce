#pragma once

// What a drawing object is: the records that device contexts draw with.

#include <array>
#include <cstdint>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/base/styles.h"

namespace tavlo::platform {

struct PenRecord {
  PenStyle style = PenStyle::kSolid;
  std::uint32_t width = 1;
  DeviceColor color = 0;
};

struct BrushRecord {
  BrushStyle style = BrushStyle::kSolid;
  HatchStyle hatch = HatchStyle::kHorizontal;
  DeviceColor color = 0;
  // For pattern brushes: the 8 by 8 tile, row by row from the top, each pixel as a device
  // colour, taken from the bitmap when the brush is made.
  std::array<DeviceColor, 64> pattern{};
};

// A logical font: what a program asked for. Which face draws it is the font catalogue's business.
struct FontRecord {
  std::array<char, 32> face{};  // zero-terminated
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t escapement = 0;  // tenths of a degree
  std::int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
};

struct RegionRecord {
  Rect rect;
};

}  // namespace tavlo::platform
