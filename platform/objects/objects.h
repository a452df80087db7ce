#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/base/handles.h"
#include "platform/base/styles.h"
#include "platform/drawing/surface.h"
#include "platform/objects/palette.h"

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

// Creation never fails for the small records; the table grows as needed and reuses the slots of
// deleted objects without going to the heap again. Every function is safe to call from any
// thread.
PenHandle CreatePen(const PenRecord& pen);
BrushHandle CreateBrush(const BrushRecord& brush);
// A solid, hatched or hollow brush without a record of 64 pattern colours to fill in first: the
// effects make one for every cell they plot. No brush for the pattern style (CreatePatternBrush
// makes those).
BrushHandle CreateBrush(BrushStyle style, HatchStyle hatch, DeviceColor color);
// A pattern brush from the top-left 8 by 8 pixels of a bitmap (pixels beyond a smaller bitmap
// read as its pixel 0). No brush for an unknown bitmap.
BrushHandle CreatePatternBrush(BitmapHandle bitmap);
FontHandle CreateFont(const FontRecord& font);
RegionHandle CreateRectRegion(Rect rect);
// Takes a surface into the table; no handle for a null surface.
BitmapHandle CreateBitmap(std::shared_ptr<Surface> surface);
PaletteHandle CreatePalette(std::span<const PaletteEntry> entries);

// Deletes an object. False for no object, an unknown or already deleted handle, and the stock
// objects, which live as long as the process.
bool DeleteObject(PenHandle handle);
bool DeleteObject(BrushHandle handle);
bool DeleteObject(FontHandle handle);
bool DeleteObject(RegionHandle handle);
bool DeleteObject(BitmapHandle handle);
bool DeleteObject(PaletteHandle handle);

// Copies of the records; the default record for an unknown handle.
PenRecord PenOf(PenHandle handle);
BrushRecord BrushOf(BrushHandle handle);
FontRecord FontOf(FontHandle handle);
RegionRecord RegionOf(RegionHandle handle);
// Shared with the table so that a surface in use outlives the deletion of its handle; null for
// an unknown handle.
std::shared_ptr<Surface> SurfaceOf(BitmapHandle handle);
std::shared_ptr<Palette> PaletteOf(PaletteHandle handle);

// What a new device context holds: a black solid pen of width 1, a white solid brush, the
// system font, a 1 by 1 one-bit bitmap and a palette of black and white.
PenHandle StockPen();
BrushHandle StockBrush();
FontHandle StockFont();
BitmapHandle StockBitmap();
PaletteHandle StockPalette();

// The number of live objects other than the stock ones, for leak checks.
std::size_t LiveObjectCount();

}  // namespace tavlo::platform
