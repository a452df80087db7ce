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
#include "platform/objects/records.h"
#include "platform/objects/value_objects.h"

namespace tavlo::platform {

// Pens and brushes without a bitmap are values (see value_objects.h): making one never fails and
// touches nothing. Every other object lives in the object table, behind one mutex, which reuses
// the slots of deleted objects. Every function is safe to call from any thread.
inline PenHandle CreatePen(const PenRecord& pen) { return PenHandle{values::EncodePen(pen)}; }
// A pattern brush takes the record's 64 colours into the table; any other brush is a value.
BrushHandle CreateBrush(const BrushRecord& brush);
// A solid, hatched or hollow brush; no brush for the pattern style (CreatePatternBrush makes
// those).
inline BrushHandle CreateBrush(BrushStyle style, HatchStyle hatch, DeviceColor color) {
  if (style == BrushStyle::kPattern) return BrushHandle{};
  return BrushHandle{values::EncodeBrush(style, hatch, color)};
}
// A pattern brush from the top-left 8 by 8 pixels of a bitmap (pixels beyond a smaller bitmap
// read as its pixel 0). No brush for an unknown bitmap.
BrushHandle CreatePatternBrush(BitmapHandle bitmap);
FontHandle CreateFont(const FontRecord& font);
RegionHandle CreateRectRegion(Rect rect);
// Takes a surface into the table; no handle for a null surface.
BitmapHandle CreateBitmap(std::shared_ptr<Surface> surface);
PaletteHandle CreatePalette(std::span<const PaletteEntry> entries);

// What a new device context holds: a black solid pen of width 1, a white solid brush, the
// system font, a 1 by 1 one-bit bitmap and a palette of black and white.
inline constexpr PenHandle StockPen() {
  return PenHandle{values::EncodePen(PenRecord{PenStyle::kSolid, 1, Rgb(0, 0, 0)})};
}
inline constexpr BrushHandle StockBrush() {
  return BrushHandle{
      values::EncodeBrush(BrushStyle::kSolid, HatchStyle::kHorizontal, Rgb(255, 255, 255))};
}
FontHandle StockFont();
BitmapHandle StockBitmap();
PaletteHandle StockPalette();

// Deletes an object. Deleting a pen or brush value does nothing and succeeds. False for no
// object, an unknown or already deleted handle, and the stock objects, which live as long as the
// process.
bool DeleteObject(PenHandle handle);
bool DeleteTableBrush(BrushHandle handle);
inline bool DeleteObject(BrushHandle handle) {
  if (!values::IsValue(handle.id)) return DeleteTableBrush(handle);
  BrushRecord brush;
  return handle != StockBrush() && values::DecodeBrush(handle.id, brush);
}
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

// The number of objects in the table other than the stock ones, for leak checks. Values are not
// counted: there is nothing of them to leak.
std::size_t LiveObjectCount();

}  // namespace tavlo::platform
