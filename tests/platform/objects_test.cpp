// The object table: handles, reuse of deleted slots, refusals, stock objects, pen and brush
// values, pattern brushes, selection into device contexts, and many threads at once.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "platform/drawing/device_context.h"
#include "platform/drawing/surface.h"
#include "platform/objects/objects.h"

namespace tavlo::platform {
namespace {

// Both counts are taken inside this test, so objects already in the table do not matter; each of
// the four creations adds exactly one, and the four deletions take the count back to where it
// started.
TEST(Objects, CreateGivesDistinctHandlesAndCopiesOfRecords) {
  const std::size_t before = LiveObjectCount();
  FontRecord font_record;
  // The face is a fixed char array, so the name is copied into it with its terminator; "Arial"
  // easily fits.
  std::strcpy(font_record.face.data(), "Arial");
  font_record.height = 12;
  const FontHandle font = CreateFont(font_record);
  const RegionHandle region = CreateRectRegion(Rect{1, 2, 3, 4});
  const PaletteEntry entries[] = {{1, 2, 3, 0}};
  const PaletteHandle palette = CreatePalette(entries);
  // A bitmap is made from a surface; here it is 2 by 2 at 8 bits per pixel.
  const BitmapHandle bitmap = CreateBitmap(Surface::Create(2, 2, 8));
  // A handle tests false only when it names nothing, so this stops the test before the readers are
  // given a null handle.
  ASSERT_TRUE(font && region && palette && bitmap);
  EXPECT_EQ(LiveObjectCount(), before + 4);

  // Each reader takes the handle of its own kind and returns what was stored at creation, not what
  // the local variables hold now.
  EXPECT_STREQ(FontOf(font).face.data(), "Arial");
  EXPECT_EQ(RegionOf(region).rect, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(PaletteOf(palette)->size(), 1u);
  EXPECT_EQ(PaletteOf(palette)->entries()[0], entries[0]);
  EXPECT_EQ(SurfaceOf(bitmap)->width(), 2);

  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(region));
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(LiveObjectCount(), before);
}

// Pens and brushes without a bitmap are described wholly by their handles: nothing is stored,
// deleting changes nothing, and a handle made twice from the same record is the same handle.
TEST(Objects, PensAndPlainBrushesAreValues) {
  const std::size_t before = LiveObjectCount();
  // width_read is the width the handle gives back, which may differ from the width asked for.
  struct PenCase {
    PenRecord record;
    std::uint32_t width_read;
  };
  // The last case asks for 70000 and reads back 65535, so a wider pen is held at 65535; the null
  // pen keeps its width of 0.
  for (const PenCase& c : {PenCase{{PenStyle::kDash, 3, Rgb(1, 2, 3)}, 3},
                           PenCase{{PenStyle::kNull, 0, PaletteIndexColor(255)}, 0},
                           PenCase{{PenStyle::kDashDotDot, 65535, 0xFFFFFFFF}, 65535},
                           PenCase{{PenStyle::kSolid, 70000, Rgb(9, 9, 9)}, 65535}}) {
    const PenHandle pen = CreatePen(c.record);
    ASSERT_TRUE(pen);
    // Creating again from the same record gives an equal handle, because the handle is the encoded
    // record rather than a table slot.
    EXPECT_EQ(CreatePen(c.record), pen);
    EXPECT_EQ(PenOf(pen).style, c.record.style);
    EXPECT_EQ(PenOf(pen).width, c.width_read);
    EXPECT_EQ(PenOf(pen).color, c.record.color);
    // Deleting a value handle reports success and frees nothing, so it may be repeated and the
    // record can still be read afterwards.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(pen));  // nothing was there to go
    EXPECT_EQ(PenOf(pen).width, c.width_read);
  }
  // A hatched, a solid and a hollow brush, each with a different colour form: a palette index, an
  // RGB value and zero.
  for (const BrushRecord& record :
       {BrushRecord{BrushStyle::kHatched, HatchStyle::kDiagonalCross, PaletteIndexColor(4)},
        BrushRecord{BrushStyle::kSolid, HatchStyle::kHorizontal, Rgb(255, 0, 7)},
        BrushRecord{BrushStyle::kHollow, HatchStyle::kVertical, 0}}) {
    const BrushHandle brush = CreateBrush(record);
    ASSERT_TRUE(brush);
    // The three-argument overload must encode the same fields the same way as the record form
    // does.
    EXPECT_EQ(CreateBrush(record.style, record.hatch, record.color), brush);
    EXPECT_EQ(BrushOf(brush).style, record.style);
    EXPECT_EQ(BrushOf(brush).hatch, record.hatch);
    EXPECT_EQ(BrushOf(brush).color, record.color);
    EXPECT_TRUE(DeleteObject(brush));
  }
  // A pattern brush needs a bitmap's pixels, which a style, a hatch and a colour cannot supply, so
  // the handle is null.
  EXPECT_FALSE(CreateBrush(BrushStyle::kPattern, HatchStyle::kHorizontal, 0));
  // None of the pens or brushes above took a table slot.
  EXPECT_EQ(LiveObjectCount(), before);
}

TEST(Objects, DeleteRefusesNoObjectUnknownDeletedAndStockHandles) {
  EXPECT_FALSE(DeleteObject(PenHandle{}));
  // This id names no live object, so there is nothing to delete.
  EXPECT_FALSE(DeleteObject(BrushHandle{0x7FFFFFFF}));
  EXPECT_FALSE(DeleteObject(BitmapHandle{}));
  // An empty rectangle still makes a real region object, which can be deleted once and then no
  // more.
  const RegionHandle region = CreateRectRegion(Rect{});
  EXPECT_TRUE(DeleteObject(region));
  EXPECT_FALSE(DeleteObject(region));

  const std::size_t before = LiveObjectCount();
  // Stock objects are refused and stay alive; the count does not change, and the stock bitmap
  // still has its surface.
  EXPECT_FALSE(DeleteObject(StockPen()));
  EXPECT_FALSE(DeleteObject(StockBrush()));
  EXPECT_FALSE(DeleteObject(StockFont()));
  EXPECT_FALSE(DeleteObject(StockBitmap()));
  EXPECT_FALSE(DeleteObject(StockPalette()));
  EXPECT_EQ(LiveObjectCount(), before);
  EXPECT_TRUE(SurfaceOf(StockBitmap()));
}

// Handles that are neither values of the right kind nor objects of the table.
TEST(Objects, UnknownHandlesReadDefaultRecords) {
  // The pattern brush is a table object. Once deleted, its handle reads as the default record: a
  // solid brush of colour 0.
  const BrushHandle pattern = CreatePatternBrush(StockBitmap());
  ASSERT_TRUE(DeleteObject(pattern));
  EXPECT_EQ(BrushOf(pattern).style, BrushStyle::kSolid);
  EXPECT_EQ(BrushOf(pattern).color, 0u);
  // Every reader falls back to a default record for a handle it cannot use; for pens the default
  // width is 1.
  EXPECT_EQ(PenOf(PenHandle{12345}).width, 1u);                  // a table id, not a value
  EXPECT_EQ(PenOf(PenHandle{~std::uint64_t{0}}).width, 1u);      // a style beyond the last
  EXPECT_EQ(BrushOf(BrushHandle{~std::uint64_t{0}}).color, 0u);  // a hatch beyond the last
  // An all-ones id is not a valid pen value, so deletion refuses it where a real pen value would
  // report success.
  EXPECT_FALSE(DeleteObject(PenHandle{~std::uint64_t{0}}));
  EXPECT_EQ(SurfaceOf(BitmapHandle{12345}), nullptr);
  // A stock pen's id is a value, not a table slot, so it gives no surface as a bitmap.
  EXPECT_EQ(SurfaceOf(BitmapHandle{StockPen().id}), nullptr);  // a value is no bitmap
  EXPECT_EQ(PaletteOf(PaletteHandle{}), nullptr);
  // Without a surface there is no bitmap to create, and the handle is null.
  EXPECT_FALSE(CreateBitmap(nullptr));
}

// A deleted slot may be taken by the next object, but its handle must change, so the old handle
// can neither reach nor delete the new object.
TEST(Objects, StaleHandleDoesNotNameTheObjectThatReusesItsSlot) {
  const RegionHandle old_region = CreateRectRegion(Rect{0, 0, 1, 1});
  ASSERT_TRUE(DeleteObject(old_region));
  const RegionHandle new_region = CreateRectRegion(Rect{0, 0, 7, 7});
  EXPECT_NE(old_region, new_region);
  EXPECT_FALSE(DeleteObject(old_region));
  // The stale handle reads the default empty rectangle, not the 7 by 7 one now in the slot.
  EXPECT_EQ(RegionOf(old_region).rect, Rect{});
  EXPECT_EQ(RegionOf(new_region).rect.right, 7);
  EXPECT_TRUE(DeleteObject(new_region));
}

TEST(Objects, StockObjectsAreWhatANewContextHolds) {
  EXPECT_EQ(PenOf(StockPen()).style, PenStyle::kSolid);
  EXPECT_EQ(PenOf(StockPen()).width, 1u);
  EXPECT_EQ(PenOf(StockPen()).color, Rgb(0, 0, 0));
  EXPECT_EQ(BrushOf(StockBrush()).style, BrushStyle::kSolid);
  EXPECT_EQ(BrushOf(StockBrush()).color, Rgb(255, 255, 255));
  const auto bitmap = SurfaceOf(StockBitmap());
  EXPECT_EQ(bitmap->width(), 1);
  EXPECT_EQ(bitmap->height(), 1);
  EXPECT_EQ(bitmap->bits_per_pixel(), 1);
  const auto palette = PaletteOf(StockPalette());
  ASSERT_EQ(palette->size(), 2u);
  EXPECT_EQ(palette->entries()[0], (PaletteEntry{0, 0, 0, 0}));
  EXPECT_EQ(palette->entries()[1], (PaletteEntry{255, 255, 255, 0}));

  // A fresh memory context starts with every stock object selected, so the handles match and it
  // draws on the stock bitmap's own surface.
  auto dc = DeviceContext::CreateMemory();
  EXPECT_EQ(dc->bitmap(), StockBitmap());
  EXPECT_EQ(dc->pen(), StockPen());
  EXPECT_EQ(dc->brush(), StockBrush());
  EXPECT_EQ(dc->font(), StockFont());
  EXPECT_EQ(dc->palette(), StockPalette());
  EXPECT_EQ(dc->surface(), bitmap.get());
}

// Selecting a bitmap returns the stock bitmap it displaced.
TEST(Objects, BitmapOutlivesItsHandleWhileSelected) {
  auto dc = DeviceContext::CreateMemory();
  const BitmapHandle bitmap = CreateBitmap(Surface::Create(3, 3, 8));
  EXPECT_EQ(dc->SelectBitmap(bitmap), StockBitmap());
  // The handle is gone, but the context still holds the surface, so drawing continues.
  ASSERT_TRUE(DeleteObject(bitmap));
  // In an 8-bit surface a palette index colour is stored as the bare index, so the pixel reads 6.
  dc->SetPixel(Point{2, 2}, PaletteIndexColor(6));  // still a live surface
  EXPECT_EQ(dc->surface()->PixelAt(2, 2), 6u);
  // The context still returns the deleted handle as the one displaced, but nothing can use it any
  // longer.
  EXPECT_EQ(dc->SelectBitmap(StockBitmap()), bitmap);
}

TEST(Objects, SelectReturnsTheDisplacedObjectAndIgnoresUnknownHandles) {
  auto dc = DeviceContext::CreateMemory();
  const PenHandle pen = CreatePen(PenRecord{PenStyle::kDot, 2, Rgb(1, 1, 1)});
  const BrushHandle brush = CreatePatternBrush(StockBitmap());
  const FontHandle font = CreateFont(FontRecord{});
  EXPECT_EQ(dc->SelectPen(pen), StockPen());
  EXPECT_EQ(dc->SelectBrush(brush), StockBrush());
  EXPECT_EQ(dc->SelectFont(font), StockFont());
  EXPECT_EQ(dc->SelectPen(PenHandle{999999}), PenHandle{});
  EXPECT_EQ(dc->SelectBrush(BrushHandle{999999}), BrushHandle{});
  EXPECT_EQ(dc->brush(), brush);
  EXPECT_EQ(dc->pen(), pen);
  EXPECT_EQ(dc->SelectBitmap(BitmapHandle{999999}), BitmapHandle{});
  EXPECT_EQ(dc->bitmap(), StockBitmap());
  EXPECT_EQ(dc->SelectPalette(PaletteHandle{999999}), PaletteHandle{});
  EXPECT_EQ(dc->palette(), StockPalette());
  // Putting the stock objects back returns our own, which can then be deleted while no context
  // holds them.
  EXPECT_EQ(dc->SelectPen(StockPen()), pen);
  EXPECT_EQ(dc->SelectBrush(StockBrush()), brush);
  EXPECT_EQ(dc->SelectFont(StockFont()), font);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));

  // A window context draws on the window's 32-bit surface and takes no bitmap: it returns the null
  // handle and keeps none.
  auto window_dc = DeviceContext::CreateForWindow(std::make_shared<WindowSurface>(4, 4));
  const BitmapHandle bitmap = CreateBitmap(Surface::Create(2, 2, 8));
  EXPECT_EQ(window_dc->SelectBitmap(bitmap), BitmapHandle{});
  EXPECT_EQ(window_dc->bitmap(), BitmapHandle{});
  EXPECT_EQ(window_dc->surface()->bits_per_pixel(), 32);
  EXPECT_TRUE(DeleteObject(bitmap));
}

// The context keeps its own copy of the clip rectangle, so deleting the region afterwards leaves
// the clip unchanged.
TEST(Objects, ClipRegionIsTheContextsOwnCopy) {
  auto dc = DeviceContext::CreateMemory();
  const RegionHandle region = CreateRectRegion(Rect{1, 1, 5, 5});
  dc->SelectClipRegion(region);
  ASSERT_TRUE(DeleteObject(region));
  ASSERT_TRUE(dc->clip_rect());
  EXPECT_EQ(*dc->clip_rect(), (Rect{1, 1, 5, 5}));
  // Selecting the null handle removes the clip.
  dc->SelectClipRegion(RegionHandle{});
  EXPECT_FALSE(dc->clip_rect());
}

TEST(Objects, PatternBrushTakesTheBitmapsTopLeftEightByEight) {
  // A paletted bitmap smaller than the tile: its pixels as palette references, pixel 0 beyond.
  auto small = Surface::Create(3, 2, 4, 16);
  // The pixels hold 1 + x + 3y: the first row holds 1, 2, 3 and the second holds 4, 5, 6.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) small->SetPixelAt(x, y, static_cast<std::uint32_t>(1 + x + 3 * y));
  }
  const BitmapHandle small_bitmap = CreateBitmap(small);
  const BrushHandle from_small = CreatePatternBrush(small_bitmap);
  ASSERT_TRUE(from_small);
  // The pattern is 64 colours, row by row, 8 to a row; entry 8 + 1 is pixel (1, 1), which holds 1
  // + 1 + 3 = 5.
  const BrushRecord b = BrushOf(from_small);
  EXPECT_EQ(b.style, BrushStyle::kPattern);
  EXPECT_EQ(b.pattern[0], PaletteIndexColor(1));
  EXPECT_EQ(b.pattern[2], PaletteIndexColor(3));
  EXPECT_EQ(b.pattern[8 + 1], PaletteIndexColor(5));
  // Entry 3 is pixel (3, 0), past the 3 columns, and entry 63 is (7, 7), past both sides; both
  // read pixel (0, 0), which holds 1.
  EXPECT_EQ(b.pattern[3], PaletteIndexColor(1));
  EXPECT_EQ(b.pattern[63], PaletteIndexColor(1));

  // A 32-bit bitmap larger than the tile: RGB device colours.
  auto big = Surface::Create(10, 10, 32);
  // (7, 7) is the tile's last pixel, so it becomes entry 63. (8, 0) lies outside the 8 by 8 tile
  // and reaches no entry, which is why entry 0 stays black.
  big->SetPixelAt(7, 7, 0x112233);
  big->SetPixelAt(8, 0, 0x445566);
  const BitmapHandle big_bitmap = CreateBitmap(big);
  const BrushHandle from_big = CreatePatternBrush(big_bitmap);
  EXPECT_EQ(BrushOf(from_big).pattern[63], Rgb(0x11, 0x22, 0x33));
  EXPECT_EQ(BrushOf(from_big).pattern[0], Rgb(0, 0, 0));

  // A null handle and an id that names no bitmap both give no brush.
  EXPECT_FALSE(CreatePatternBrush(BitmapHandle{}));
  EXPECT_FALSE(CreatePatternBrush(BitmapHandle{424242}));
  // All four deletions run while the list is built, and each result is then checked in turn.
  for (bool deleted : {DeleteObject(from_small), DeleteObject(from_big), DeleteObject(small_bitmap),
                       DeleteObject(big_bitmap)}) {
    EXPECT_TRUE(deleted);
  }
}

TEST(Objects, ManyThreadsCreateAndDeleteWithoutLosingObjects) {
  const std::size_t before = LiveObjectCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread makes pattern brushes, which take table slots, and pens, which are values; the
    // pen width t makes each thread's pens differ from the others.
    threads.emplace_back([t] {
      std::vector<BrushHandle> mine;
      for (int i = 0; i < 5000; ++i) {
        mine.push_back(CreatePatternBrush(StockBitmap()));
        const PenHandle pen =
            CreatePen(PenRecord{PenStyle::kSolid, std::uint32_t(t), Rgb(1, 2, 3)});
        EXPECT_EQ(PenOf(pen).width, std::uint32_t(t));
        EXPECT_TRUE(DeleteObject(pen));
        // Every third brush is deleted as soon as it is made, so slots are freed while other
        // threads are creating. Of the 5000 made, 1667 go here and the other 3333 go at the end.
        if (i % 3 == 0) {
          EXPECT_TRUE(DeleteObject(mine.back()));
          mine.pop_back();
        }
      }
      for (BrushHandle b : mine) EXPECT_TRUE(DeleteObject(b));
    });
  }
  for (auto& thread : threads) thread.join();
  // If two threads had taken the same slot, or a deletion had been lost, the count would not come
  // back.
  EXPECT_EQ(LiveObjectCount(), before);
}

// All 3000 regions are alive at once, so no slot can be reused; each id must be new, and each
// handle must read back its own rectangle.
TEST(Objects, HandlesStayUniqueAcrossManyLiveObjects) {
  std::set<std::uint64_t> ids;
  std::vector<RegionHandle> regions;
  for (int i = 0; i < 3000; ++i) {
    regions.push_back(CreateRectRegion(Rect{i, 0, i + 1, 1}));
    EXPECT_TRUE(ids.insert(regions.back().id).second);
  }
  for (int i = 0; i < 3000; ++i) {
    EXPECT_EQ(RegionOf(regions[static_cast<std::size_t>(i)]).rect.left, i);
  }
  for (RegionHandle r : regions) EXPECT_TRUE(DeleteObject(r));
}

}  // namespace
}  // namespace tavlo::platform
