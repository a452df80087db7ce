#pragma once

// Pens, and brushes without a bitmap, are values: the handle describes the object wholly, so that
// creating, selecting and deleting one touches no table and takes no lock. A value handle has its
// top bit set; no handle of the object table has.
//
//   pen:   bits 0-31 colour, 32-47 width, 48-50 style
//   brush: bits 0-31 colour, 32-33 style (solid, hollow or hatched), 34-36 hatch

#include <cstdint>

#include "platform/base/color.h"
#include "platform/base/styles.h"
#include "platform/objects/records.h"

namespace tavlo::platform::values {

inline constexpr std::uint64_t kValueBit = std::uint64_t{1} << 63;
// A pen wider than this draws as this wide.
inline constexpr std::uint32_t kMaxPenWidth = 0xFFFF;

constexpr bool IsValue(std::uint64_t id) { return (id & kValueBit) != 0; }

constexpr std::uint64_t EncodePen(const PenRecord& pen) {
  const std::uint64_t width = pen.width < kMaxPenWidth ? pen.width : kMaxPenWidth;
  return kValueBit | std::uint64_t{static_cast<std::uint8_t>(pen.style)} << 48 | width << 32 |
         pen.color;
}

// False, with `out` untouched, for a handle that is no pen value.
constexpr bool DecodePen(std::uint64_t id, PenRecord& out) {
  const auto style = static_cast<std::uint8_t>(id >> 48);
  if (!IsValue(id) || (id & ~kValueBit) >> 51 != 0 ||
      style > static_cast<std::uint8_t>(PenStyle::kNull)) {
    return false;
  }
  out.style = static_cast<PenStyle>(style);
  out.width = static_cast<std::uint32_t>(id >> 32) & 0xFFFF;
  out.color = static_cast<DeviceColor>(id);
  return true;
}

// Pattern brushes own a tile and are no values: the pattern style encodes nothing.
constexpr std::uint64_t EncodeBrush(BrushStyle style, HatchStyle hatch, DeviceColor color) {
  return kValueBit | std::uint64_t{static_cast<std::uint8_t>(hatch)} << 34 |
         std::uint64_t{static_cast<std::uint8_t>(style)} << 32 | color;
}

// False, with `out` untouched, for a handle that is no brush value. Leaves `out.pattern` alone.
constexpr bool DecodeBrush(std::uint64_t id, BrushRecord& out) {
  const auto style = static_cast<std::uint8_t>((id >> 32) & 3);
  const auto hatch = static_cast<std::uint8_t>((id >> 34) & 7);
  if (!IsValue(id) || (id & ~kValueBit) >> 37 != 0 ||
      style == static_cast<std::uint8_t>(BrushStyle::kPattern) ||
      hatch > static_cast<std::uint8_t>(HatchStyle::kDiagonalCross)) {
    return false;
  }
  out.style = static_cast<BrushStyle>(style);
  out.hatch = static_cast<HatchStyle>(hatch);
  out.color = static_cast<DeviceColor>(id);
  return true;
}

}  // namespace tavlo::platform::values
