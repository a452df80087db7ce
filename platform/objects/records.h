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

// The values of a font's character set, precisions, quality and pitch that leave the choice to
// the font catalogue.
inline constexpr std::uint8_t kDefaultCharSet = 1;
inline constexpr std::uint8_t kDefaultOutPrecision = 0;
inline constexpr std::uint8_t kDefaultClipPrecision = 0;
inline constexpr std::uint8_t kDefaultQuality = 0;
inline constexpr std::uint8_t kDefaultPitch = 0;

// A logical font: what a program asked for. Which file draws it is the font catalogue's business
// (FindFontFile).
struct FontRecord {
  std::int32_t height = 0;       // in pixels; 0 lets the face choose
  std::int32_t width = 0;        // average character width; 0 keeps the face's proportions
  std::int32_t escapement = 0;   // direction of the line of text, tenths of a degree
  std::int32_t orientation = 0;  // direction of each character's base line, tenths of a degree
  std::int32_t weight = 400;     // 400 regular, 700 bold
  std::uint8_t italic = 0;       // each of these three: 0 no, anything else yes
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t char_set = kDefaultCharSet;
  std::uint8_t out_precision = kDefaultOutPrecision;
  std::uint8_t clip_precision = kDefaultClipPrecision;
  std::uint8_t quality = kDefaultQuality;
  std::uint8_t pitch_and_family = kDefaultPitch;
  std::array<char, 32> face{};  // the family's name, zero-terminated
};

struct RegionRecord {
  Rect rect;
};

}  // namespace tavlo::platform
