/*
 * Implements the device context's object selection, its lazily derived drawing state, and its
 * fills, pixel writes and block copies. Each selection or realisation that changes colour meaning
 * bumps Derived::serial, and a surface change also bumps surface_serial. FillClipped compares
 * those counters, the colour-table version and the background with what the cached brush was built
 * from, and rebuilds the brush only on a mismatch. Resolve turns a DeviceColor into a raw pixel
 * value of the current surface through the realised palette or a one-entry nearest-colour memo.
 * Layout caches the row geometry and the drawable limit, and every pixel access on a window
 * context happens under the window's mutex.
 */
#include "platform/drawing/device_context.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/drawing/block_copy.h"
#include "platform/drawing/fill_kernels.h"
#include "platform/objects/lookup.h"
#include "platform/objects/palette.h"
#include "platform/text/glyph_set.h"

namespace tavlo::platform {

namespace {

// How the selected brush fills on the current surface: the one branch taken per FillRect.
enum class FillKind : std::uint8_t { kNothing, kSolid8, kSolid32, kSolidPacked, kTile };

}  // namespace

// Reached only through derived_, which the constructor always allocates, so the methods
// dereference it without a null check.
struct DeviceContext::Derived {
  // The selected palette's entries as 32-bit pixel words, as they were when it was realised.
  std::vector<std::uint32_t> palette_words;

  // Counts the selections and realisations that can change what a colour means here; a
  // surface's identity in the nearest-colour memo below.
  std::uint64_t serial = 1;
  // Bumped only by surface changes, so the nearest-colour memo is dropped for a new surface even
  // when its table version equals the old surface's.
  std::uint64_t surface_serial = 0;

  // The selected brush as raw pixels of the current surface, worked out at `brush_serial` and
  // valid while nothing it was read from has changed since: the serial, the surface's colour
  // table when an RGB colour was matched against it, the background colour and mode for a hatch.
  std::uint64_t brush_serial = 0;
  BrushHandle resolved_brush;
  bool brush_uses_table = false;
  bool brush_uses_background = false;
  std::uint64_t brush_table_version = 0;
  DeviceColor brush_background = 0;
  BackgroundMode brush_mode = BackgroundMode::kOpaque;
  // The fill branch, raw value and encoded tile that FillClipped uses while BrushIsCurrent holds.
  FillKind fill = FillKind::kNothing;
  std::uint32_t solid = 0;
  kernels::Tile tile;

  // The last RGB colour matched against a paletted surface's colour table.
  mutable bool nearest_valid = false;
  // Key of the memo: the colour is reused only for the same rgb, surface and table version.
  mutable std::uint64_t nearest_surface_serial = 0;
  mutable std::uint64_t nearest_table_version = 0;
  mutable DeviceColor nearest_rgb = 0;
  mutable std::uint32_t nearest_index = 0;

  bool BrushIsCurrent(BrushHandle brush, const Surface& surface, DeviceColor background,
                      BackgroundMode mode) const {
    // For example, a solid RGB brush on an 8-bit surface stays current until a selection bumps
    // serial or the surface's colour table changes. Its background is never compared, because only
    // a hatch reads it.
    return brush_serial == serial && resolved_brush == brush &&
           (!brush_uses_table || brush_table_version == surface.color_table_version()) &&
           (!brush_uses_background || (brush_background == background && brush_mode == mode));
  }

  void SurfaceChanged() {
    ++serial;
    ++surface_serial;
  }
};

void DeviceContext::Layout::SurfaceChanged(Surface* surface, const std::optional<Rect>& clip) {
  // The step is the signed byte distance between rows, so it also covers rows stored bottom-up. It
  // is 0 for a single-row surface, where only row 0 is ever addressed.
  row0 = surface ? surface->Row(0) : nullptr;
  step = surface && surface->height() > 1 ? surface->Row(1) - surface->Row(0) : 0;
  bits_per_pixel = surface ? surface->bits_per_pixel() : 0;
  LimitChanged(surface, clip);
}

void DeviceContext::Layout::LimitChanged(const Surface* surface, const std::optional<Rect>& clip) {
  // Without a surface the limit is empty, so Holds and Clip reject every point and rectangle.
  limit = surface ? surface->bounds() : Rect{};
  if (clip) limit = Intersect(limit, *clip);
}

namespace {

kernels::Rows RowsOf(const DeviceContext::Layout& layout, const Rect& r) {
  // Row r.top of the surface, as the first row handed to a fill kernel.
  return kernels::Rows{layout.row0 + r.top * layout.step, layout.step, r.bottom - r.top};
}

}  // namespace

DeviceContext::DeviceContext() : derived_(std::make_unique<Derived>()) {}
DeviceContext::~DeviceContext() = default;

std::unique_ptr<DeviceContext> DeviceContext::CreateMemory() {
  std::unique_ptr<DeviceContext> dc(new DeviceContext());
  // The stock 1 by 1 bitmap gives the context a surface before any drawing call.
  dc->SelectBitmap(StockBitmap());
  dc->SelectPen(StockPen());
  dc->SelectBrush(StockBrush());
  dc->SelectFont(StockFont());
  dc->SelectPalette(StockPalette());
  return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::CreateForWindow(
    std::shared_ptr<WindowSurface> window) {
  std::unique_ptr<DeviceContext> dc(new DeviceContext());
  // The surface is read before the pointer is moved into window_. It is set directly because
  // SelectBitmap refuses once window_ is set.
  dc->surface_ = window ? window->surface() : nullptr;
  dc->layout_.SurfaceChanged(dc->surface_, dc->clip_);
  dc->derived_->SurfaceChanged();
  dc->window_ = std::move(window);
  dc->SelectPen(StockPen());
  dc->SelectBrush(StockBrush());
  dc->SelectFont(StockFont());
  dc->SelectPalette(StockPalette());
  return dc;
}

BitmapHandle DeviceContext::SelectBitmap(BitmapHandle bitmap) {
  if (window_) return BitmapHandle{};
  std::shared_ptr<Surface> surface = SurfaceOf(bitmap);
  // An unknown bitmap changes nothing and returns no handle.
  if (!surface) return BitmapHandle{};
  const BitmapHandle previous = bitmap_;
  bitmap_ = bitmap;
  bitmap_surface_ = std::move(surface);
  surface_ = bitmap_surface_.get();
  layout_.SurfaceChanged(surface_, clip_);
  derived_->SurfaceChanged();
  return previous;
}

PenHandle DeviceContext::SelectPen(PenHandle pen) {
  // Reselecting the current pen returns it without re-reading its record.
  if (pen == pen_) return pen;
  if (!internal::ReadPen(pen, pen_record_)) return PenHandle{};
  return std::exchange(pen_, pen);
}

BrushHandle DeviceContext::SelectTableBrush(BrushHandle brush) {
  if (!internal::ReadTableBrush(brush, brush_record_)) return BrushHandle{};
  return std::exchange(brush_, brush);
}

FontHandle DeviceContext::SelectFont(FontHandle font) {
  const std::optional<FontRecord> record = internal::FindFont(font);
  if (!record) return FontHandle{};
  font_record_ = *record;
  // Glyphs are looked up when text needs them: most selections never draw a character.
  glyphs_.reset();
  glyphs_looked_up_ = false;
  return std::exchange(font_, font);
}

PaletteHandle DeviceContext::SelectPalette(PaletteHandle palette) {
  std::shared_ptr<Palette> object = PaletteOf(palette);
  if (!object) return PaletteHandle{};
  palette_object_ = std::move(object);
  // A palette is usable as soon as it is selected; RealizePalette picks up later changes of its
  // entries.
  Realize();
  return std::exchange(palette_, palette);
}

void DeviceContext::RealizePalette() { Realize(); }

void DeviceContext::Realize() {
  Derived& d = *derived_;
  // Rebuilt from scratch, so entries removed from the palette disappear. The serial bump makes any
  // cached brush resolve its colours again.
  d.palette_words.clear();
  if (palette_object_) {
    for (const PaletteEntry& e : palette_object_->entries()) {
      d.palette_words.push_back(PixelWordOf(e));
    }
  }
  ++d.serial;
}

void DeviceContext::SelectClipRegion(RegionHandle region) {
  if (!region) {
    clip_.reset();
  } else if (const std::optional<RegionRecord> record = internal::FindRegion(region)) {
    clip_ = record->rect;
  }
  layout_.LimitChanged(surface_, clip_);
}

std::uint32_t DeviceContext::Resolve(DeviceColor color) const {
  const Derived& d = *derived_;
  const int bpp = surface_->bits_per_pixel();
  if (IsPaletteIndexColor(color)) {
    const std::uint32_t index = PaletteIndexOf(color);
    // On paletted surfaces the index is masked to the depth. For example, index 20 on a 4-bit
    // surface becomes 20 & 15 = 4.
    if (bpp <= 8) return index & ((1u << bpp) - 1);
    if (d.palette_words.empty()) return 0;
    // An index past the realised entries falls back to entry 0. With 16 entries, index 20 yields
    // palette_words[0].
    return index < d.palette_words.size() ? d.palette_words[index] : d.palette_words[0];
  }
  const DeviceColor rgb = color & 0x00FFFFFF;
  if (bpp == 32) return PixelWordOf(rgb);
  const std::uint64_t version = surface_->color_table_version();
  // Matching against the colour table is a search, so repeated draws in one colour reuse the last
  // match.
  if (!d.nearest_valid || d.nearest_rgb != rgb || d.nearest_surface_serial != d.surface_serial ||
      d.nearest_table_version != version) {
    d.nearest_index = NearestIndex(surface_->color_table(), rgb);
    d.nearest_rgb = rgb;
    d.nearest_surface_serial = d.surface_serial;
    d.nearest_table_version = version;
    d.nearest_valid = true;
  }
  return d.nearest_index;
}

// The limit already combines the surface bounds with the clip.
inline Rect DeviceContext::Clip(const Rect& rect) const { return Intersect(rect, layout_.limit); }

void DeviceContext::UpdateBrush() {
  Derived& d = *derived_;
  const int bpp = surface_->bits_per_pixel();
  const BrushRecord& brush = brush_record_;
  // The brush is stamped with the inputs it is built from here; resolve below sets
  // brush_uses_table as colours are matched.
  d.brush_serial = d.serial;
  d.resolved_brush = brush_;
  d.brush_uses_table = false;
  d.brush_uses_background = brush.style == BrushStyle::kHatched;
  d.brush_table_version = surface_->color_table_version();
  d.brush_background = background_color_;
  d.brush_mode = background_mode_;
  auto resolve = [&](DeviceColor color) {
    // Only an RGB colour matched on a surface of 8 bits or fewer depends on the colour table; a
    // palette index is masked instead.
    d.brush_uses_table |= bpp <= 8 && !IsPaletteIndexColor(color);
    return Resolve(color);
  };

  switch (brush.style) {
    case BrushStyle::kSolid:
      d.solid = resolve(brush.color);
      d.fill = bpp == 8    ? FillKind::kSolid8
               : bpp == 32 ? FillKind::kSolid32
                           : FillKind::kSolidPacked;
      return;
    case BrushStyle::kHatched:
    case BrushStyle::kPattern:
      break;
    default:
      d.fill = FillKind::kNothing;
      return;
  }

  // Only tiled brushes get here: the solid path above builds no tile.
  std::array<std::uint32_t, 64> values{};
  std::array<std::uint8_t, 8> paint_rows;
  paint_rows.fill(0xFF);
  if (brush.style == BrushStyle::kHatched) {
    const std::uint32_t line = resolve(brush.color);
    const std::array<std::uint8_t, 8> hatch = kernels::HatchRows(brush.hatch);
    if (background_mode_ == BackgroundMode::kOpaque) {
      const std::uint32_t gap = resolve(background_color_);
      for (std::size_t i = 0; i < 64; ++i) {
        // Pixel i is column i % 8 of hatch row i / 8, read from the most significant bit. For
        // example, i = 10 reads bit 5 of hatch[1]. A set bit takes the line colour and a clear bit
        // the gap colour.
        values[i] = ((hatch[i / 8] >> (7 - i % 8)) & 1) ? line : gap;
      }
    } else {
      values.fill(line);
      // Every pixel is the line colour, and the hatch rows become the paint mask, so the gaps are
      // left untouched.
      paint_rows = hatch;
    }
  } else {
    for (std::size_t i = 0; i < 64; ++i) values[i] = resolve(brush.pattern[i]);
  }
  kernels::EncodeTile(bpp, values, paint_rows, d.tile);
  d.fill = FillKind::kTile;
}

inline bool DeviceContext::UpdateSolidEntryBrush() {
  const BrushRecord& brush = brush_record_;
  if (brush.style != BrushStyle::kSolid || !IsPaletteIndexColor(brush.color)) return false;
  Derived& d = *derived_;
  const std::uint32_t index = PaletteIndexOf(brush.color);
  switch (surface_->bits_per_pixel()) {
    case 8:
      d.solid = index & 0xFF;
      d.fill = FillKind::kSolid8;
      break;
    case 32:
      // An index past the realised palette goes to UpdateBrush, whose Resolve falls back to entry
      // 0.
      if (index >= d.palette_words.size()) return false;
      d.solid = d.palette_words[index];
      d.fill = FillKind::kSolid32;
      break;
    default:
      return false;
  }
  // Neither the colour table nor the background takes part in a palette entry's solid fill.
  d.brush_serial = d.serial;
  d.resolved_brush = brush_;
  d.brush_uses_table = false;
  d.brush_uses_background = false;
  return true;
}

// Inlined into FillRect: a 3 by 3 box costs less than a call around it.
[[gnu::always_inline]] inline void DeviceContext::FillClipped(const Rect& rect) {
  const Rect r = Clip(rect);
  // Clipping first means a rectangle outside the limit never rebuilds the brush or marks anything
  // changed.
  if (r.Empty()) return;
  Derived& d = *derived_;
  if (!d.BrushIsCurrent(brush_, *surface_, background_color_, background_mode_) &&
      !UpdateSolidEntryBrush()) {
    UpdateBrush();
  }
  switch (d.fill) {
    case FillKind::kSolid8:
      kernels::FillSolid8(RowsOf(layout_, r), r.left, r.right - r.left,
                          static_cast<std::uint8_t>(d.solid));
      break;
    case FillKind::kSolid32:
      kernels::FillSolid32(RowsOf(layout_, r), r.left, r.right - r.left, d.solid);
      break;
    case FillKind::kSolidPacked:
      kernels::FillSolidPacked(RowsOf(layout_, r), r.left, r.right, surface_->bits_per_pixel(),
                               d.solid);
      break;
    case FillKind::kTile:
      kernels::FillTile(RowsOf(layout_, r), r.left, r.right, r.top, d.tile);
      break;
    case FillKind::kNothing:
      // A brush that paints nothing marks no change.
      return;
  }
  surface_->MarkChangedWithin(r);
}

void DeviceContext::FillRect(const Rect& rect) {
  if (surface_ == nullptr) return;
  // One copy of the fill for both kinds of context: a window's is painted under its mutex.
  WindowSurface* const window = window_.get();
  // The mutex is taken only around the pixel work, after the null-surface check.
  if (window != nullptr) window->mutex().lock();
  FillClipped(rect);
  if (window != nullptr) window->mutex().unlock();
}

void DeviceContext::SetPixelOtherwise(Point at, DeviceColor color) {
  std::unique_lock<std::mutex> lock;
  // The lock is taken before the limit check, so the pixel write and the change mark happen under
  // it.
  if (window_) lock = std::unique_lock(window_->mutex());
  if (!layout_.Holds(at)) return;
  std::uint8_t* const row = layout_.row0 + at.y * layout_.step;
  // A 32-bit pixel is stored directly at 4 * x; packed and 16-bit depths go through the surface's
  // own pixel writer.
  if (layout_.bits_per_pixel == 32) {
    const std::uint32_t value = Resolve(color);
    std::memcpy(row + std::size_t{4} * static_cast<std::size_t>(at.x), &value, 4);
  } else {
    surface_->SetPixelAt(at.x, at.y, Resolve(color));
  }
  surface_->MarkChangedWithin(Rect{at.x, at.y, at.x + 1, at.y + 1});
}

void DeviceContext::SetColorTable(std::size_t first, std::span<const ColorTableEntry> entries) {
  // Only a memory context's selected bitmap has a colour table to write.
  if (window_ || !bitmap_surface_) return;
  bitmap_surface_->SetColorTable(first, entries);
}

void DeviceContext::CopyFrom(const DeviceContext& source, Point source_at,
                             const Rect& destination) {
  if (surface_ == nullptr || source.surface_ == nullptr) return;
  const Rect to = Clip(destination);
  if (to.Empty()) return;
  // Where the destination's corner falls on the source, in 64 bits: the two points may lie at
  // opposite ends of the 32-bit range.
  const std::int64_t dx = std::int64_t{source_at.x} - destination.left;
  const std::int64_t dy = std::int64_t{source_at.y} - destination.top;
  // The clipped rectangle is shifted onto the source and cut to the source's bounds. For example,
  // take destination {10,10,50,50}, source_at (0,0) and a clip that starts at x = 20. Then dx =
  // -10, left = 10 and right = min(40, source width 30) = 30. The block's columns become 20 to 40,
  // read from source column 10.
  const std::int64_t left = std::max<std::int64_t>(to.left + dx, 0);
  const std::int64_t top = std::max<std::int64_t>(to.top + dy, 0);
  const std::int64_t right = std::min<std::int64_t>(to.right + dx, source.surface_->width());
  const std::int64_t bottom = std::min<std::int64_t>(to.bottom + dy, source.surface_->height());
  if (left >= right || top >= bottom) return;
  // Shifting back fits in 32 bits because the block lies inside the clipped destination.
  const Rect block{static_cast<std::int32_t>(left - dx), static_cast<std::int32_t>(top - dy),
                   static_cast<std::int32_t>(right - dx), static_cast<std::int32_t>(bottom - dy)};

  // A window's pixels are read and written under its mutex; two windows' mutexes are taken
  // together, without an order that could deadlock.
  WindowSurface* const to_window = window_.get();
  WindowSurface* const from_window =
      source.window_.get() == to_window ? nullptr : source.window_.get();
  std::unique_lock<std::mutex> to_lock;
  std::unique_lock<std::mutex> from_lock;
  if (to_window && from_window) {
    // std::lock takes both mutexes with deadlock avoidance. adopt_lock then hands ownership to the
    // guards so both are released on return.
    std::lock(to_window->mutex(), from_window->mutex());
    to_lock = std::unique_lock(to_window->mutex(), std::adopt_lock);
    from_lock = std::unique_lock(from_window->mutex(), std::adopt_lock);
  } else if (to_window) {
    to_lock = std::unique_lock(to_window->mutex());
  } else if (from_window) {
    from_lock = std::unique_lock(from_window->mutex());
  }
  // The block lies within both surfaces, as CopyBlock requires.
  kernels::CopyBlock(*surface_, block, *source.surface_, static_cast<int>(left),
                     static_cast<int>(top));
  surface_->MarkChanged(block);
}

}  // namespace tavlo::platform
