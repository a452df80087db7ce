#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/base/raster_op.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/window_surface.h"
#include "platform/objects/objects.h"
#include "platform/objects/value_objects.h"

namespace tavlo::platform {

// Text alignment flags: one horizontal, one vertical, and whether text starts at and advances
// the current position.
inline constexpr std::uint32_t kTextAlignLeft = 0;
inline constexpr std::uint32_t kTextAlignRight = 2;
inline constexpr std::uint32_t kTextAlignCenter = 6;
inline constexpr std::uint32_t kTextAlignTop = 0;
inline constexpr std::uint32_t kTextAlignBottom = 8;
inline constexpr std::uint32_t kTextAlignBaseline = 24;
inline constexpr std::uint32_t kTextAlignUpdatePosition = 1;

class GlyphSet;

// The room a text takes: its advance along the base line, in pixels, and the height of the
// font's cell.
struct TextSize {
  std::int64_t width = 0;
  std::int32_t height = 0;
  friend constexpr bool operator==(const TextSize&, const TextSize&) = default;
};

// A drawing context bound either to a bitmap (a memory context, which starts with the stock 1 by
// 1 bitmap selected) or to a window's surface. It holds the selected objects and the drawing
// attributes, and draws with them. Every operation clips to the surface and to the clip region
// before it touches a pixel. Not thread-safe: its users serialise access; a window context also
// takes the window surface's mutex while it draws.
class DeviceContext {
 public:
  static std::unique_ptr<DeviceContext> CreateMemory();
  static std::unique_ptr<DeviceContext> CreateForWindow(std::shared_ptr<WindowSurface> window);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  // Selecting an object returns the one it displaces. An unknown handle selects nothing and
  // returns no object. A window context has no bitmap to exchange.
  BitmapHandle SelectBitmap(BitmapHandle bitmap);
  PenHandle SelectPen(PenHandle pen);
  BrushHandle SelectBrush(BrushHandle brush) {
    // Values, nearly all brushes, are decoded here without a call.
    if (!values::IsValue(brush.id)) return SelectTableBrush(brush);
    if (!values::DecodeBrush(brush.id, brush_record_)) return BrushHandle{};
    const BrushHandle displaced = brush_;
    brush_ = brush;
    return displaced;
  }
  FontHandle SelectFont(FontHandle font);
  PaletteHandle SelectPalette(PaletteHandle palette);
  // Maps palette references through the selected palette's entries as they are now.
  void RealizePalette();

  BitmapHandle bitmap() const { return bitmap_; }
  PenHandle pen() const { return pen_; }
  BrushHandle brush() const { return brush_; }
  FontHandle font() const { return font_; }
  PaletteHandle palette() const { return palette_; }

  // Gives the context its own copy of the region's rectangle; no region removes clipping.
  void SelectClipRegion(RegionHandle region);
  std::optional<Rect> clip_rect() const { return clip_; }

  void SetBackgroundColor(DeviceColor color) { background_color_ = color; }
  DeviceColor background_color() const { return background_color_; }
  void SetBackgroundMode(BackgroundMode mode) { background_mode_ = mode; }
  BackgroundMode background_mode() const { return background_mode_; }
  void SetRasterOp(RasterOp op) { raster_op_ = op; }
  RasterOp raster_op() const { return raster_op_; }
  void SetTextColor(DeviceColor color) { text_color_ = color; }
  DeviceColor text_color() const { return text_color_; }
  void SetTextAlign(std::uint32_t flags) { text_align_ = flags; }
  std::uint32_t text_align() const { return text_align_; }
  void SetCharacterExtra(std::int32_t extra) { character_extra_ = extra; }
  std::int32_t character_extra() const { return character_extra_; }
  void SetJustification(std::int32_t break_extra, std::int32_t break_count) {
    break_extra_ = break_extra;
    break_count_ = break_count;
  }
  std::int32_t break_extra() const { return break_extra_; }
  std::int32_t break_count() const { return break_count_; }
  void MoveTo(Point to) { position_ = to; }
  Point position() const { return position_; }

  // Paints the selected brush over the rectangle, its right column and bottom row excluded. The
  // brush is copied unchanged: the raster operation does not apply. Hatch gaps take the
  // background colour in the opaque background mode and are left alone in the transparent one.
  void FillRect(const Rect& rect);
  // Sets one pixel to a colour, copied unchanged.
  void SetPixel(Point at, DeviceColor color) {
    // A palette entry on an 8-bit bitmap, what programs that set every pixel one call at a time
    // mostly do, is stored here; everything else is resolved and stored by depth out of line.
    if (!window_ && layout_.bits_per_pixel == 8 && IsPaletteIndexColor(color)) {
      if (!layout_.Holds(at)) return;
      layout_.row0[at.y * layout_.step + at.x] = static_cast<std::uint8_t>(PaletteIndexOf(color));
      surface_->MarkChangedWithin(Rect{at.x, at.y, at.x + 1, at.y + 1});
      return;
    }
    SetPixelOtherwise(at, color);
  }
  // Outlines, with the selected pen and the raster operation, the part of the ellipse inscribed
  // in `box` (right column and bottom row excluded) that runs counter-clockwise on screen from
  // the ray centre->start to the ray centre->end, both ends included; the whole ellipse when the
  // rays point the same way. Every pixel is written once; an empty box draws nothing. The
  // current position is not used.
  void DrawArc(const Rect& box, Point start, Point end);
  // Draws single-byte (Windows-1252) text with the selected font in the text colour, placed by
  // the text alignment at the current position; with the update flag the position moves past the
  // text (left alignment), back before it (right) or stays (centre). Each glyph's advance grows by
  // the character extra, and the break extra is spread over the text's spaces. In the opaque
  // background mode the text's cell is painted in the background colour first. Coverage blends
  // on 32-bit surfaces; on paletted ones a pixel takes the text colour at half coverage and above
  // and is left alone below. The raster operation does not apply. A font whose face the catalogue
  // cannot find, or FreeType cannot draw, draws nothing and moves nothing.
  void TextOut(std::string_view text);
  // What TextOut would advance past for `text`, and the font's cell height; nothing for a font
  // that draws nothing.
  TextSize TextExtent(std::string_view text);
  // Writes entries of the selected bitmap's colour table from `first` on.
  void SetColorTable(std::size_t first, std::span<const ColorTableEntry> entries);
  // Copies a block of `source` with its top-left corner at `source_at` onto `destination` of this
  // context, converting pixels through the source's colour table where the depths differ.
  void CopyFrom(const DeviceContext& source, Point source_at, const Rect& destination);

  // The surface drawn on: the selected bitmap's, or the window's. Null for none.
  Surface* surface() const { return surface_; }
  // The window surface of a window context; null for a memory context.
  const std::shared_ptr<WindowSurface>& window_surface() const { return window_; }

  // The pixel format set for OpenGL rendering (platform/gl/pixel_format.h); 0 for none.
  int pixel_format() const { return pixel_format_; }
  void set_pixel_format(int format) { pixel_format_ = format; }

  // Where the surface's rows lie and what of it may be drawn on. A surface's pixels never move,
  // and a selected surface stays alive, so this holds until the next surface or clip is selected.
  struct Layout {
    std::uint8_t* row0 = nullptr;  // row y starts at row0 + y * step
    std::ptrdiff_t step = 0;
    int bits_per_pixel = 0;
    Rect limit;  // the surface's bounds within the clip rectangle; empty without a surface

    bool Holds(Point at) const {
      return at.x >= limit.left && at.x < limit.right && at.y >= limit.top && at.y < limit.bottom;
    }
    void SurfaceChanged(Surface* surface, const std::optional<Rect>& clip);
    void LimitChanged(const Surface* surface, const std::optional<Rect>& clip);
  };

 private:
  // What the context derives from its objects and attributes for drawing (the realised palette,
  // the selected brush as raw pixels of the current surface), kept up to date lazily.
  struct Derived;

  DeviceContext();
  void Realize();
  std::uint32_t Resolve(DeviceColor color) const;
  Rect Clip(const Rect& rect) const;
  void UpdateBrush();
  // UpdateBrush's short way for the commonest brush: solid, a palette entry, on an 8-bit or a
  // 32-bit surface. False, with nothing done, for any other brush.
  bool UpdateSolidEntryBrush();
  BrushHandle SelectTableBrush(BrushHandle brush);
  void FillClipped(const Rect& rect);
  void SetPixelOtherwise(Point at, DeviceColor color);
  // The glyphs of the selected font, looked up on first use after a selection; null when its
  // face cannot be drawn.
  GlyphSet* Glyphs();

  std::shared_ptr<WindowSurface> window_;
  std::shared_ptr<Surface> bitmap_surface_;  // keeps the selected bitmap alive
  Surface* surface_ = nullptr;
  Layout layout_;

  BitmapHandle bitmap_;
  PenHandle pen_;
  BrushHandle brush_;
  FontHandle font_;
  PaletteHandle palette_;
  FontRecord font_record_;
  std::shared_ptr<GlyphSet> glyphs_;
  bool glyphs_looked_up_ = false;
  PenRecord pen_record_;
  BrushRecord brush_record_;
  std::shared_ptr<Palette> palette_object_;

  std::optional<Rect> clip_;
  DeviceColor background_color_ = Rgb(255, 255, 255);
  BackgroundMode background_mode_ = BackgroundMode::kOpaque;
  RasterOp raster_op_ = RasterOp::kCopyPen;
  DeviceColor text_color_ = 0;
  std::uint32_t text_align_ = 0;
  std::int32_t character_extra_ = 0;
  std::int32_t break_extra_ = 0;
  std::int32_t break_count_ = 0;
  Point position_;
  int pixel_format_ = 0;

  std::unique_ptr<Derived> derived_;
};

}  // namespace tavlo::platform
