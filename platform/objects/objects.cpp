#include "platform/objects/objects.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/objects/lookup.h"
#include "platform/objects/value_objects.h"

namespace tavlo::platform {

namespace {

// A table handle's id is the slot number plus one in the low 20 bits and the slot's generation
// in the next 12, so that a handle kept after its deletion does not name the object that reuses
// the slot (until the slot has been reused 4096 times). The value bit is never set.
constexpr int kSlotBits = 20;
constexpr std::uint64_t kSlotMask = (std::uint64_t{1} << kSlotBits) - 1;
constexpr std::uint32_t kMaxSlots = static_cast<std::uint32_t>(kSlotMask) - 1;
constexpr std::uint32_t kGenerationMask = 0xFFF;
constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

// Objects of one kind. Deleted slots form a free list threaded through the slots themselves, so
// that once the vector has grown to the largest number of objects alive at once, creating and
// deleting never allocates. Guarded by the table's mutex, held for the copy of a record at most.
template <class Record>
class Table {
 public:
  // 0 only when the table has run out of slot numbers.
  std::uint64_t Add(Record record, bool stock = false) {
    std::lock_guard lock(mutex_);
    std::uint32_t slot;
    if (free_head_ != kNoSlot) {
      slot = free_head_;
      free_head_ = slots_[slot].next_free;
    } else {
      if (slots_.size() >= kMaxSlots) return 0;
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.record = std::move(record);
    s.live = true;
    s.stock = stock;
    if (!stock) ++live_count_;
    return std::uint64_t{s.generation} << kSlotBits | (slot + 1);
  }

  // Hands the removed record back, so that what it owns (the last reference to a surface) is
  // released outside the lock.
  bool Remove(std::uint64_t id) {
    Record taken{};
    std::lock_guard lock(mutex_);
    Slot* s = Find(id);
    if (s == nullptr || s->stock) return false;
    taken = std::exchange(s->record, Record{});
    s->live = false;
    s->generation = (s->generation + 1) & kGenerationMask;
    s->next_free = free_head_;
    free_head_ = static_cast<std::uint32_t>(id & kSlotMask) - 1;
    --live_count_;
    return true;
  }

  std::optional<Record> Get(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    const Slot* s = Find(id);
    if (s == nullptr) return std::nullopt;
    return s->record;
  }

  std::size_t live_count() {
    std::lock_guard lock(mutex_);
    return live_count_;
  }

 private:
  struct Slot {
    Record record{};
    std::uint32_t generation = 1;
    std::uint32_t next_free = kNoSlot;
    bool live = false;
    bool stock = false;
  };

  Slot* Find(std::uint64_t id) {
    if (values::IsValue(id) || id >> (kSlotBits + 12) != 0) return nullptr;
    const std::uint64_t slot_plus_one = id & kSlotMask;
    if (slot_plus_one == 0 || slot_plus_one > slots_.size()) return nullptr;
    Slot& s = slots_[slot_plus_one - 1];
    if (!s.live || s.generation != id >> kSlotBits) return nullptr;
    return &s;
  }

  std::mutex mutex_;
  std::vector<Slot> slots_;
  std::uint32_t free_head_ = kNoSlot;
  std::size_t live_count_ = 0;
};

struct Registry {
  Table<BrushRecord> pattern_brushes;
  Table<FontRecord> fonts;
  Table<RegionRecord> regions;
  Table<std::shared_ptr<Surface>> bitmaps;
  Table<std::shared_ptr<Palette>> palettes;

  FontHandle stock_font;
  BitmapHandle stock_bitmap;
  PaletteHandle stock_palette;

  Registry() {
    FontRecord system;
    std::memcpy(system.face.data(), "System", 7);
    system.height = 16;
    system.weight = 700;
    stock_font.id = fonts.Add(system, true);

    const ColorTableEntry black_white_table[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::shared_ptr<Surface> one_pixel = Surface::Create(1, 1, 1, 2);
    one_pixel->SetColorTable(0, black_white_table);
    stock_bitmap.id = bitmaps.Add(std::move(one_pixel), true);

    const PaletteEntry black_white[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    auto palette = std::make_shared<Palette>(2);
    palette->SetEntries(0, black_white);
    stock_palette.id = palettes.Add(std::move(palette), true);
  }
};

// Never destroyed: the library's own finalisation may still delete objects while the process's
// static objects are being destroyed.
Registry& Objects() {
  static Registry* const registry = new Registry;
  return *registry;
}

}  // namespace

BrushHandle CreateBrush(const BrushRecord& brush) {
  if (brush.style != BrushStyle::kPattern)
    return CreateBrush(brush.style, brush.hatch, brush.color);
  return BrushHandle{Objects().pattern_brushes.Add(brush)};
}

BrushHandle CreatePatternBrush(BitmapHandle bitmap) {
  const std::shared_ptr<Surface> surface = SurfaceOf(bitmap);
  if (!surface) return BrushHandle{};
  BrushRecord brush;
  brush.style = BrushStyle::kPattern;
  const bool paletted = surface->bits_per_pixel() <= 8;
  const std::uint32_t corner = surface->PixelAt(0, 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t value =
          (x < surface->width() && y < surface->height()) ? surface->PixelAt(x, y) : corner;
      brush.pattern[static_cast<std::size_t>(y * 8 + x)] =
          paletted ? PaletteIndexColor(value)
                   : Rgb(static_cast<std::uint8_t>(value >> 16),
                         static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
    }
  }
  return CreateBrush(brush);
}

FontHandle CreateFont(const FontRecord& font) { return FontHandle{Objects().fonts.Add(font)}; }
RegionHandle CreateRectRegion(Rect rect) {
  return RegionHandle{Objects().regions.Add(RegionRecord{rect})};
}
BitmapHandle CreateBitmap(std::shared_ptr<Surface> surface) {
  if (!surface) return BitmapHandle{};
  return BitmapHandle{Objects().bitmaps.Add(std::move(surface))};
}
PaletteHandle CreatePalette(std::span<const PaletteEntry> entries) {
  auto palette = std::make_shared<Palette>(entries.size());
  palette->SetEntries(0, entries);
  return PaletteHandle{Objects().palettes.Add(std::move(palette))};
}

bool DeleteObject(PenHandle handle) {
  PenRecord pen;
  return handle != StockPen() && internal::ReadPen(handle, pen);
}
bool DeleteTableBrush(BrushHandle handle) { return Objects().pattern_brushes.Remove(handle.id); }
bool DeleteObject(FontHandle handle) { return Objects().fonts.Remove(handle.id); }
bool DeleteObject(RegionHandle handle) { return Objects().regions.Remove(handle.id); }
bool DeleteObject(BitmapHandle handle) { return Objects().bitmaps.Remove(handle.id); }
bool DeleteObject(PaletteHandle handle) { return Objects().palettes.Remove(handle.id); }

PenRecord PenOf(PenHandle handle) {
  PenRecord pen;
  internal::ReadPen(handle, pen);
  return pen;
}
BrushRecord BrushOf(BrushHandle handle) {
  BrushRecord brush;
  internal::ReadBrush(handle, brush);
  return brush;
}
FontRecord FontOf(FontHandle handle) { return internal::FindFont(handle).value_or(FontRecord{}); }
RegionRecord RegionOf(RegionHandle handle) {
  return internal::FindRegion(handle).value_or(RegionRecord{});
}
std::shared_ptr<Surface> SurfaceOf(BitmapHandle handle) {
  return Objects().bitmaps.Get(handle.id).value_or(nullptr);
}
std::shared_ptr<Palette> PaletteOf(PaletteHandle handle) {
  return Objects().palettes.Get(handle.id).value_or(nullptr);
}

FontHandle StockFont() { return Objects().stock_font; }
BitmapHandle StockBitmap() { return Objects().stock_bitmap; }
PaletteHandle StockPalette() { return Objects().stock_palette; }

std::size_t LiveObjectCount() {
  Registry& r = Objects();
  return r.pattern_brushes.live_count() + r.fonts.live_count() + r.regions.live_count() +
         r.bitmaps.live_count() + r.palettes.live_count();
}

namespace internal {

bool ReadTableBrush(BrushHandle handle, BrushRecord& out) {
  const std::optional<BrushRecord> brush = Objects().pattern_brushes.Get(handle.id);
  if (!brush) return false;
  out = *brush;
  return true;
}

std::optional<FontRecord> FindFont(FontHandle handle) { return Objects().fonts.Get(handle.id); }
std::optional<RegionRecord> FindRegion(RegionHandle handle) {
  return Objects().regions.Get(handle.id);
}

}  // namespace internal

}  // namespace tavlo::platform
