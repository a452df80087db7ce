// FillRect and SetPixel: the fast kernels checked against a per-pixel reference on seeded random
// inputs for every depth, the hatch and pattern looks, clipping at the ends of the coordinate
// ranges, and the colour resolution rules.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/drawing/device_context.h"
#include "platform/drawing/surface.h"
#include "platform/objects/objects.h"
#include "platform/objects/palette.h"
#include "tests/platform/dc_test_support.h"
#include "tests/support/picture.h"

namespace tavlo::platform {
namespace {

using tavlo::testing::SamePicture;
using test::MemoryDc;

// Ends of the 32-bit coordinate range, used below for rectangles and clip regions that reach far
// past the surface; the reference widens them to 64 bits, so its loop bounds and sums never
// overflow.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// Straight from the HatchStyle comment in objects.h.
bool OnHatchLine(HatchStyle hatch, std::int64_t x, std::int64_t y) {
  // The remainder is always in 0..7, even for negative input, so tiles stay anchored to the
  // surface origin across zero: for v = -3, -3 % 8 is -3, plus 8 is 5, and 5 % 8 is 5.
  auto mod8 = [](std::int64_t v) { return ((v % 8) + 8) % 8; };
  const bool horizontal = mod8(y) == 0;
  const bool vertical = mod8(x) == 0;
  // A rising line meets row 0 at x = 7, row 1 at x = 6 and so on, which is the kRisingDiagonal
  // tile in HatchPicture. The arguments are 64-bit, so x + y cannot overflow.
  const bool rising = mod8(x + y) == 7;
  // A falling line has x equal to y modulo 8: row 0 at x = 0, row 3 at x = 3.
  const bool falling = mod8(x - y) == 0;
  switch (hatch) {
    case HatchStyle::kHorizontal:
      return horizontal;
    case HatchStyle::kVertical:
      return vertical;
    case HatchStyle::kFallingDiagonal:
      return falling;
    case HatchStyle::kRisingDiagonal:
      return rising;
    case HatchStyle::kCross:
      return horizontal || vertical;
    case HatchStyle::kDiagonalCross:
      return rising || falling;
  }
  // Reached only for a value outside the six enumerators; such a value puts no pixel on a line.
  return false;
}

// What FillRect must do, one pixel at a time.
struct ReferenceState {
  // The record the reference paints with; the test keeps it in step with the brush selected into
  // the context.
  BrushRecord brush;
  // The palette entries that the reference resolves palette-index colours through. They change
  // only when the test realises a palette, not when it merely sets entries.
  std::vector<PaletteEntry> realized;
  // Empty means no clip region. When set, the rectangle is half-open like the fill rectangle.
  std::optional<Rect> clip;
  // Used only by hatched brushes, for the gap pixels, and only in opaque mode.
  DeviceColor background = Rgb(255, 255, 255);
  BackgroundMode mode = BackgroundMode::kOpaque;
};

// Paints the part of the rectangle inside the surface and the clip. Right and bottom are
// exclusive, so an empty or inverted rectangle runs no loop and paints nothing. Each pixel's
// colour is resolved on its own against the surface's current colour table and the realised
// entries, with no caching. Because of this, any caching in the fast path shows up as a
// difference.
void ReferenceFill(Surface& s, const Rect& rect, const ReferenceState& st) {
  // Clamped to the surface in 64 bits, so a rectangle from kMin32 to kMax32 costs only the
  // surface's own pixels.
  for (std::int64_t y = std::max<std::int64_t>(rect.top, 0);
       y < std::min<std::int64_t>(rect.bottom, s.height()); ++y) {
    for (std::int64_t x = std::max<std::int64_t>(rect.left, 0);
         x < std::min<std::int64_t>(rect.right, s.width()); ++x) {
      // An inverted clip rectangle excludes every pixel: with left greater than right, any x is
      // either below left or, being at least left, at least right.
      if (st.clip &&
          (x < st.clip->left || x >= st.clip->right || y < st.clip->top || y >= st.clip->bottom)) {
        continue;
      }
      // The casts cannot lose anything, since both values lie inside the surface here.
      const int xi = static_cast<int>(x), yi = static_cast<int>(y);
      switch (st.brush.style) {
        case BrushStyle::kSolid:
          s.SetPixelAt(xi, yi, test::ReferenceResolve(st.brush.color, s, st.realized));
          break;
        case BrushStyle::kHatched:
          // Hatch lines are tested in surface coordinates, not relative to the rectangle, so
          // neighbouring fills join up.
          if (OnHatchLine(st.brush.hatch, x, y)) {
            s.SetPixelAt(xi, yi, test::ReferenceResolve(st.brush.color, s, st.realized));
          } else if (st.mode == BackgroundMode::kOpaque) {
            s.SetPixelAt(xi, yi, test::ReferenceResolve(st.background, s, st.realized));
          }
          break;
        case BrushStyle::kPattern:
          // The pattern cell comes from surface coordinates: for x = 10, y = 3 the index is 3 * 8
          // + 2 = 26.
          s.SetPixelAt(
              xi, yi,
              test::ReferenceResolve(st.brush.pattern[(yi & 7) * 8 + (xi & 7)], s, st.realized));
          break;
        case BrushStyle::kHollow:
          break;
      }
    }
  }
}

// Draws each of three kinds of colour with equal chance. The first is a palette index below 320,
// which lands both inside and beyond tables of up to 256 and palettes of up to 300 entries. The
// second is a palette index over the whole 32-bit range. The third is an RGB value with the top
// byte cleared.
DeviceColor RandomColor(std::mt19937& rng) {
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFF);
  switch (kind(rng)) {
    case 0:
      return PaletteIndexColor(any(rng) % 320);
    case 1:
      return PaletteIndexColor(any(rng));
    default:
      return any(rng) & 0x00FFFFFF;
  }
}

std::int32_t RandomCoordinate(std::mt19937& rng, int size) {
  return test::RandomCoordinate(rng, size, 20, 12);
}

// The four coordinates are drawn independently, so left may exceed right and top may exceed
// bottom. Such a rectangle must paint nothing.
Rect RandomRect(std::mt19937& rng, int width, int height) {
  return Rect{RandomCoordinate(rng, width), RandomCoordinate(rng, height),
              RandomCoordinate(rng, width), RandomCoordinate(rng, height)};
}

// Every field is filled whatever the style. A later style change then never meets a stale colour
// or pattern, and the fast path's handling of the unused fields is exercised too.
BrushRecord RandomBrush(std::mt19937& rng) {
  BrushRecord brush;
  brush.style = static_cast<BrushStyle>(std::uniform_int_distribution<int>(0, 3)(rng));
  brush.hatch = static_cast<HatchStyle>(std::uniform_int_distribution<int>(0, 5)(rng));
  brush.color = RandomColor(rng);
  for (DeviceColor& c : brush.pattern) c = RandomColor(rng);
  return brush;
}

// Between 0 and 300 entries. The empty palette is included, so an index beyond the palette has to
// be handled even when there are no entries at all.
std::vector<PaletteEntry> RandomPalette(std::mt19937& rng) {
  std::vector<PaletteEntry> entries(std::uniform_int_distribution<std::size_t>(0, 300)(rng));
  std::uniform_int_distribution<int> byte(0, 255);
  for (auto& e : entries) {
    e = PaletteEntry{static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                     static_cast<std::uint8_t>(byte(rng)), 0};
  }
  return entries;
}

// Runs 60 rounds for each depth. Every round uses a surface of random size, row order and table
// size, filled with noise, plus a copy of it that the reference paints. In each of 25 steps the
// test may change one input of the brush resolution, then fills the same rectangle on both and
// compares them. A divergence therefore fails at the step that caused it.
TEST(FillRect, FastPathMatchesReferenceOnRandomInputs) {
  // A fixed seed makes a failing case_number and step reproducible.
  std::mt19937 rng(20240611);
  const int depths[] = {1, 4, 8, 32};
  int case_number = 0;
  for (int depth : depths) {
    for (int round = 0; round < 60; ++round, ++case_number) {
      const int width = std::uniform_int_distribution<int>(1, 75)(rng);
      const int height = std::uniform_int_distribution<int>(1, 40)(rng);
      // Rounds alternate row order: odd rounds are top-down, even rounds bottom-up.
      const RowOrder order = round % 2 ? RowOrder::kTopDown : RowOrder::kBottomUp;
      // A table of 0 entries is possible, so resolution must cope with an empty colour table.
      const int table_size = std::uniform_int_distribution<int>(0, 256)(rng);
      auto actual = Surface::Create(width, height, depth, table_size, order);
      ASSERT_TRUE(actual);
      test::RandomColorTable(*actual, rng);
      test::FillNoise(*actual, rng);
      // The copy is taken after the noise, so both pictures start out identical.
      auto expected = test::Copy(*actual);

      MemoryDc dc(actual);
      ReferenceState st;
      st.brush = BrushOf(StockBrush());
      const std::vector<PaletteEntry> palette_entries = RandomPalette(rng);
      const PaletteHandle palette = CreatePalette(palette_entries);
      // Three rounds in four select the random palette. In the others the reference resolves
      // through the two-entry black and white palette, which the 32-bit resolution test below
      // shows is used when no palette is selected.
      if (rng() % 4 != 0) {
        dc->SelectPalette(palette);
        st.realized = palette_entries;
      } else {
        st.realized = {PaletteEntry{0, 0, 0, 0}, PaletteEntry{255, 255, 255, 0}};
      }
      // Every brush made in the round is kept, and deleted only after the stock brush is selected
      // again.
      std::vector<BrushHandle> brushes;
      for (int step = 0; step < 25; ++step) {
        // Change what the cached brush depends on now and then.
        switch (rng() % 8) {
          case 0: {
            st.brush = RandomBrush(rng);
            brushes.push_back(CreateBrush(st.brush));
            dc->SelectBrush(brushes.back());
            break;
          }
          case 1:
            st.background = RandomColor(rng);
            dc->SetBackgroundColor(st.background);
            break;
          case 2:
            st.mode = rng() % 2 ? BackgroundMode::kOpaque : BackgroundMode::kTransparent;
            dc->SetBackgroundMode(st.mode);
            break;
          case 3: {
            if (rng() % 3 == 0) {
              // The empty handle removes the clip region.
              dc->SelectClipRegion(RegionHandle{});
              st.clip.reset();
            } else {
              // The clip rectangle may lie partly or wholly off the surface, or be inverted. The
              // reference then paints accordingly, an inverted one excluding everything.
              const Rect clip = RandomRect(rng, width, height);
              const RegionHandle region = CreateRectRegion(clip);
              dc->SelectClipRegion(region);
              // The region is deleted straight after it is selected, so the fill checks that the
              // context keeps its clip without the region object.
              DeleteObject(region);
              st.clip = clip;
            }
            break;
          }
          case 4: {
            // New colour table entries: the surface's version moves on.
            test::RandomColorTable(*actual, rng);
            // The new entries are copied into the expected picture, so that the reference resolves
            // against the same table. Pixel words already stored are not recoloured on either
            // side.
            expected->SetColorTable(0, actual->color_table());
            break;
          }
          case 5: {
            // Palette entries change, but count only once realised.
            auto entries = RandomPalette(rng);
            // Cut to the palette's own length, so that setting entries from index 0 never runs
            // past it.
            entries.resize(std::min(entries.size(), palette_entries.size()));
            PaletteOf(palette)->SetEntries(0, entries);
            // Only half the changes are realised, and only when this palette is selected.
            // Otherwise st.realized keeps the old entries, so a fast path that used unrealised
            // entries would differ.
            if (rng() % 2 && dc->palette() == palette) {
              dc->RealizePalette();
              const auto now = PaletteOf(palette)->entries();
              st.realized.assign(now.begin(), now.end());
            }
            break;
          }
          default:
            break;
        }
        Rect rect = RandomRect(rng, width, height);
        // Mostly well-formed rectangles, so that most steps paint something.
        if (rng() % 4 != 0) {
          // Three steps in four are normalised. The rest may stay inverted, and then neither side
          // may paint.
          if (rect.left > rect.right) std::swap(rect.left, rect.right);
          if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
        }
        dc->FillRect(rect);
        ReferenceFill(*expected, rect, st);
        // ASSERT ends the round at the first mismatch, since later steps would only compare
        // against an already diverged picture.
        ASSERT_TRUE(
            SamePicture(*actual, *expected,
                        "fill_random_" + std::to_string(case_number) + "_" + std::to_string(step)))
            << "depth " << depth << " rect " << rect.left << "," << rect.top << "," << rect.right
            << "," << rect.bottom << " brush style " << int(st.brush.style) << " hatch "
            << int(st.brush.hatch) << " mode " << int(st.mode);
      }
      // The stock objects go back in first, so no deleted handle remains selected.
      dc->SelectBrush(StockBrush());
      dc->SelectPalette(StockPalette());
      for (BrushHandle b : brushes) DeleteObject(b);
      DeleteObject(palette);
    }
  }
}

// The hatches drawn as pictures: one tile, X for the line colour, . for the gap.
std::array<const char*, 8> HatchPicture(HatchStyle hatch) {
  switch (hatch) {
    case HatchStyle::kHorizontal:
      return {"XXXXXXXX", "........", "........", "........",
              "........", "........", "........", "........"};
    case HatchStyle::kVertical:
      return {"X.......", "X.......", "X.......", "X.......",
              "X.......", "X.......", "X.......", "X......."};
    case HatchStyle::kFallingDiagonal:
      return {"X.......", ".X......", "..X.....", "...X....",
              "....X...", ".....X..", "......X.", ".......X"};
    case HatchStyle::kRisingDiagonal:
      return {".......X", "......X.", ".....X..", "....X...",
              "...X....", "..X.....", ".X......", "X......."};
    case HatchStyle::kCross:
      // The union of the horizontal and vertical tiles: all of row 0 and all of column 0.
      return {"XXXXXXXX", "X.......", "X.......", "X.......",
              "X.......", "X.......", "X.......", "X......."};
    // The union of the two diagonals. In rows 3 and 4 the marks touch at columns 3 and 4, since 3
    // + 4 = 7 and 4 - 4 = 0.
    case HatchStyle::kDiagonalCross:
      return {"X......X", ".X....X.", "..X..X..", "...XX...",
              "...XX...", "..X..X..", ".X....X.", "X......X"};
  }
  return {};
}

// The parameter is a depth, a hatch style and a background mode. The instantiation below makes 4 *
// 6 * 2 = 48 cases.
class HatchLook : public ::testing::TestWithParam<std::tuple<int, HatchStyle, BackgroundMode>> {};

TEST_P(HatchLook, MatchesPictureAlignedToSurfaceOrigin) {
  const auto [depth, hatch, mode] = GetParam();
  // The rectangle set below starts at (3, 2), in the middle of a tile. A fill that anchored its
  // tile to the rectangle rather than the surface would therefore be shifted.
  auto surface = Surface::Create(24, 20, depth, 16, RowOrder::kBottomUp);
  // At depth 1 there are only two values, so the old pixels equal the line value. Transparent mode
  // then shows only through gap pixels staying 1 rather than becoming 0.
  const std::uint32_t old_value = depth == 32 ? 0x123456 : 1;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 24; ++x) surface->SetPixelAt(x, y, old_value);
  }
  auto expected = test::Copy(*surface);
  MemoryDc dc(surface);
  // Line, gap and old pixels all differ where the depth allows it.
  const std::uint32_t line_index = depth == 1 ? 1 : 2;
  const std::uint32_t gap_index = depth == 1 ? 0 : 3;
  // On 32 bits the stored word is the RGB value itself, as the RgbOn32Bits test checks; on
  // paletted depths it is the index.
  const std::uint32_t line_value = depth == 32 ? 0xFF0000 : line_index;
  const std::uint32_t gap_value = depth == 32 ? 0x0000FF : gap_index;
  BrushRecord brush;
  brush.style = BrushStyle::kHatched;
  brush.hatch = hatch;
  // Paletted depths get palette-index colours, so that the expected pixels are the plain indices
  // and no nearest-colour search takes part.
  brush.color = depth == 32 ? Rgb(255, 0, 0) : PaletteIndexColor(line_index);
  const BrushHandle handle = CreateBrush(brush);
  dc->SelectBrush(handle);
  dc->SetBackgroundColor(depth == 32 ? Rgb(0, 0, 255) : PaletteIndexColor(gap_index));
  dc->SetBackgroundMode(mode);
  const Rect rect{3, 2, 21, 19};
  dc->FillRect(rect);
  const auto tile = HatchPicture(hatch);
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      // Both coordinates are non-negative here, so % 8 picks the tile cell. For example, x = 10, y
      // = 3 with kRisingDiagonal reads row 3, column 2, which is '.', and (10 + 3) % 8 = 5 is not
      // 7 in OnHatchLine either.
      if (tile[y % 8][x % 8] == 'X') {
        expected->SetPixelAt(x, y, line_value);
      } else if (mode == BackgroundMode::kOpaque) {
        expected->SetPixelAt(x, y, gap_value);
      }
    }
  }
  EXPECT_TRUE(SamePicture(*surface, *expected,
                          "hatch_" + std::to_string(depth) + "_" + std::to_string(int(hatch)) +
                              "_" + std::to_string(int(mode))));
  dc->SelectBrush(StockBrush());
  DeleteObject(handle);
}

INSTANTIATE_TEST_SUITE_P(
    AllHatches, HatchLook,
    ::testing::Combine(::testing::Values(1, 4, 8, 32),
                       ::testing::Values(HatchStyle::kHorizontal, HatchStyle::kVertical,
                                         HatchStyle::kFallingDiagonal, HatchStyle::kRisingDiagonal,
                                         HatchStyle::kCross, HatchStyle::kDiagonalCross),
                       ::testing::Values(BackgroundMode::kOpaque, BackgroundMode::kTransparent)));

TEST(FillRect, PatternTilesAlignToSurfaceOriginInBothBackgroundModes) {
  for (BackgroundMode mode : {BackgroundMode::kOpaque, BackgroundMode::kTransparent}) {
    for (int depth : {4, 8, 32}) {
      auto surface = Surface::Create(20, 20, depth, 16, RowOrder::kTopDown);
      MemoryDc dc(surface);
      BrushRecord brush;
      brush.style = BrushStyle::kPattern;
      for (int i = 0; i < 64; ++i) {
        // On 32 bits the red channel carries the cell number, making all 64 cells distinct. A
        // 4-bit pixel holds only 16 values, so paletted depths use i % 16.
        brush.pattern[i] = depth == 32 ? Rgb(static_cast<std::uint8_t>(i), 7, 9)
                                       : PaletteIndexColor(static_cast<std::uint32_t>(i % 16));
      }
      const BrushHandle handle = CreateBrush(brush);
      dc->SelectBrush(handle);
      dc->SetBackgroundMode(mode);  // a pattern paints every pixel either way
      dc->FillRect(Rect{3, 5, 17, 18});
      for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
          const bool inside = x >= 3 && x < 17 && y >= 5 && y < 18;
          // At x = 10, y = 6 the cell is 6 * 8 + 2 = 50. The expected word is then 0x320709 on 32
          // bits and 50 % 16 = 2 otherwise.
          const int i = (y & 7) * 8 + (x & 7);
          // Pixels outside the rectangle must still hold 0, the value the fresh surface starts
          // with in this test.
          const std::uint32_t want =
              !inside
                  ? 0u
                  : (depth == 32 ? (std::uint32_t(i) << 16 | 7u << 8 | 9u) : std::uint32_t(i % 16));
          ASSERT_EQ(surface->PixelAt(x, y), want) << depth << " at " << x << "," << y;
        }
      }
      dc->SelectBrush(StockBrush());
      DeleteObject(handle);
    }
  }
}

TEST(FillRect, ExcludesRightColumnAndBottomRow) {
  auto surface = Surface::Create(10, 10, 8);
  MemoryDc dc(surface);
  const BrushHandle red = CreateBrush(BrushRecord{BrushStyle::kSolid, {}, PaletteIndexColor(5)});
  dc->SelectBrush(red);
  // Half-open, so x runs over 4..6 and y over 6..8: 3 * 3 = 9 pixels, as counted below.
  dc->FillRect(Rect{4, 6, 7, 9});
  int painted = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 4 && x <= 6 && y >= 6 && y <= 8;
      EXPECT_EQ(surface->PixelAt(x, y), inside ? 5u : 0u) << x << "," << y;
      painted += inside;
    }
  }
  EXPECT_EQ(painted, 9);
  dc->SelectBrush(StockBrush());
  DeleteObject(red);
}

TEST(FillRect, HollowBrushPaintsNothing) {
  auto surface = Surface::Create(8, 8, 32);
  MemoryDc dc(surface);
  const BrushHandle hollow = CreateBrush(BrushRecord{BrushStyle::kHollow, {}, Rgb(1, 2, 3)});
  dc->SelectBrush(hollow);
  // The rectangle covers the whole plane and so every pixel of the surface, yet a hollow brush
  // writes none of them.
  dc->FillRect(Rect{kMin32, kMin32, kMax32, kMax32});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(surface->PixelAt(x, y), 0u);
  }
  dc->SelectBrush(StockBrush());
  DeleteObject(hollow);
}

// Runs under AddressSanitizer in the debug preset: a write outside a surface fails there.
TEST(FillRect, ClipsAtTheEndsOfTheCoordinateRanges) {
  // Covers the whole plane, both sides of the 16-bit limits, a single pixel far off the surface, a
  // one-wide strip at the right end, and the fully inverted plane, which paints nothing. It also
  // covers an empty rectangle, one whose exclusive corner is (0, 0) and so stays off the surface,
  // a single pixel at kMin32, and (-1, -1) to (1, 1), which reaches only pixel (0, 0).
  const Rect rects[] = {
      {kMin32, kMin32, kMax32, kMax32},
      {-32768, -32768, 32768, 32768},
      {-32768, -32768, 32767, 32767},
      {32767, 32767, 32768, 32768},
      {kMax32 - 1, 0, kMax32, 5},
      {kMin32, 2, 3, kMax32},
      {kMax32, kMax32, kMin32, kMin32},
      {5, 5, 5, 5},
      {-5, -5, 0, 0},
      {kMin32, kMin32, kMin32 + 1, kMin32 + 1},
      {-1, -1, 1, 1},
  };
  for (int depth : {1, 4, 8, 32}) {
    for (const Rect& rect : rects) {
      // All four brush styles are cast from 0..3.
      for (int style = 0; style < 4; ++style) {
        // Line, gap and pattern all use index 1, so every style except hollow paints the same
        // picture. Any difference between the two pictures then comes from clipping alone.
        auto surface = Surface::Create(13, 7, depth, 2);
        auto expected = test::Copy(*surface);
        MemoryDc dc(surface);
        BrushRecord brush{static_cast<BrushStyle>(style), HatchStyle::kDiagonalCross,
                          PaletteIndexColor(1)};
        brush.pattern.fill(PaletteIndexColor(1));
        const BrushHandle handle = CreateBrush(brush);
        dc->SelectBrush(handle);
        dc->SetBackgroundColor(PaletteIndexColor(1));
        dc->FillRect(rect);
        ReferenceState st;
        st.brush = brush;
        st.background = PaletteIndexColor(1);
        // No palette is selected here, so the reference uses the two-entry stock palette.
        st.realized = {PaletteEntry{0, 0, 0, 0}, PaletteEntry{255, 255, 255, 0}};
        ReferenceFill(*expected, rect, st);
        EXPECT_TRUE(SamePicture(*surface, *expected, "fill_extreme"))
            << depth << " " << rect.left << "," << rect.top << "," << rect.right << ","
            << rect.bottom;
        // The same under a clip region at the far end of the range.
        const RegionHandle far = CreateRectRegion(Rect{kMax32 - 2, kMax32 - 2, kMax32, kMax32});
        // The clip region lies near (kMax32, kMax32), far from the surface. The whole-plane fill
        // must therefore leave the picture exactly as the first fill left it.
        dc->SelectClipRegion(far);
        dc->FillRect(Rect{kMin32, kMin32, kMax32, kMax32});
        EXPECT_TRUE(SamePicture(*surface, *expected, "fill_extreme_clip"));
        dc->SelectClipRegion(RegionHandle{});
        DeleteObject(far);
        dc->SelectBrush(StockBrush());
        DeleteObject(handle);
      }
    }
  }
}

TEST(FillRect, HugeRectanglesCostOnlyTheCoveredPixels) {
  // A million fills of the whole 32-bit plane on a 2 by 2 surface finish quickly only if the
  // work does not depend on the rectangle's size.
  auto surface = Surface::Create(2, 2, 8);
  MemoryDc dc(surface);
  // One million fills of the whole plane, each of which may touch only the four pixels.
  for (int i = 0; i < 1'000'000; ++i) dc->FillRect(Rect{kMin32, kMin32, kMax32, kMax32});
  EXPECT_EQ(surface->PixelAt(1, 1), 0u);  // the stock white brush on a table of no entries
}

// A palette index is stored cut to the depth's bits. For example, 300 at 8 bits is 300 - 256 = 44,
// 0x13 at 4 bits is 3, 3 at 1 bit is 1 and 2 is 0. The surface has no table entries, so the stored
// value cannot come from a colour match.
TEST(ColorResolution, PaletteReferenceOnPalettedSurfaceStoresMaskedIndex) {
  struct Case {
    int depth;
    std::uint32_t index;
    std::uint32_t stored;
  };
  for (const Case& c : {Case{8, 300, 44}, Case{8, 7, 7}, Case{4, 0x13, 3}, Case{4, 15, 15},
                        Case{1, 3, 1}, Case{1, 2, 0}, Case{8, 0xFFFF, 0xFF}}) {
    auto surface = Surface::Create(4, 4, c.depth, 0);
    MemoryDc dc(surface);
    const BrushHandle brush =
        CreateBrush(BrushRecord{BrushStyle::kSolid, {}, PaletteIndexColor(c.index)});
    dc->SelectBrush(brush);
    dc->FillRect(Rect{0, 0, 2, 2});
    EXPECT_EQ(surface->PixelAt(1, 1), c.stored) << c.depth << " " << c.index;
    // SetPixel takes its own path to the pixel and must store the same cut-down index as the brush
    // fill.
    dc->SetPixel(Point{3, 3}, PaletteIndexColor(c.index));
    EXPECT_EQ(surface->PixelAt(3, 3), c.stored);
    dc->SelectBrush(StockBrush());
    DeleteObject(brush);
  }
}

TEST(ColorResolution, PaletteReferenceOn32BitsGoesThroughSelectedPalette) {
  auto surface = Surface::Create(4, 1, 32);
  MemoryDc dc(surface);
  // No palette selected: the stock palette of black and white.
  dc->SetPixel(Point{0, 0}, PaletteIndexColor(1));
  // Index 1 of the stock palette is white, stored as the word 0xFFFFFF.
  EXPECT_EQ(surface->PixelAt(0, 0), 0xFFFFFFu);
  const PaletteEntry entries[] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};
  const PaletteHandle palette = CreatePalette(entries);
  // SelectPalette returns the palette selected before, here the stock one.
  EXPECT_EQ(dc->SelectPalette(palette), StockPalette());
  dc->SetPixel(Point{1, 0}, PaletteIndexColor(2));
  // Entry 2 is (70, 80, 90), which packs with red in the high byte as 0x46, 0x50, 0x5A.
  EXPECT_EQ(surface->PixelAt(1, 0), 0x46505Au);
  // Beyond the palette: entry 0.
  dc->SetPixel(Point{2, 0}, PaletteIndexColor(3));
  // Entry 0 is (10, 20, 30), packed as 0x0A141E.
  EXPECT_EQ(surface->PixelAt(2, 0), 0x0A141Eu);
  // A change of the palette counts once realised.
  const PaletteEntry changed[] = {{1, 2, 3, 0}};
  // Entry 2 becomes (1, 2, 3) in the palette object, but the next pixel still gets the old (70,
  // 80, 90) until RealizePalette runs.
  PaletteOf(palette)->SetEntries(2, changed);
  dc->SetPixel(Point{3, 0}, PaletteIndexColor(2));
  EXPECT_EQ(surface->PixelAt(3, 0), 0x46505Au);
  dc->RealizePalette();
  dc->SetPixel(Point{3, 0}, PaletteIndexColor(2));
  EXPECT_EQ(surface->PixelAt(3, 0), 0x010203u);
  dc->SelectPalette(StockPalette());
  DeleteObject(palette);
}

TEST(ColorResolution, RgbOn32BitsIsThePixelWord) {
  auto surface = Surface::Create(2, 2, 32);
  MemoryDc dc(surface);
  const BrushHandle brush = CreateBrush(BrushRecord{BrushStyle::kSolid, {}, Rgb(0x12, 0x34, 0x56)});
  dc->SelectBrush(brush);
  dc->FillRect(Rect{0, 0, 2, 2});
  EXPECT_EQ(surface->PixelAt(1, 1), 0x123456u);
  EXPECT_EQ(surface->RgbAt(1, 1), 0x123456u);
  dc->SelectBrush(StockBrush());
  DeleteObject(brush);
}

// The surface has an 8-bit depth and a four-entry colour table.
TEST(ColorResolution, RgbOnPalettedSurfaceIsNearestEntryLowestOnTie) {
  auto surface = Surface::Create(4, 1, 8, 4);
  // Entries 1 and 3 are equally far from (100, 100, 100); entry 2 is the same as entry 1.
  const ColorTableEntry table[] = {
      {0, 0, 0, 0}, {110, 100, 100, 0}, {110, 100, 100, 0}, {90, 100, 100, 0}};
  surface->SetColorTable(0, table);
  MemoryDc dc(surface);
  dc->SetPixel(Point{0, 0}, Rgb(100, 100, 100));
  // Entries 1 and 3 are both 10 away in blue. Entry 2 is as near as entry 1 but has a higher
  // index. The lowest index, 1, wins.
  EXPECT_EQ(surface->PixelAt(0, 0), 1u);
  dc->SetPixel(Point{1, 0}, Rgb(100, 100, 89));  // blue 89 is nearest to entry 3 (blue 90)
  EXPECT_EQ(surface->PixelAt(1, 0), 3u);
  dc->SetPixel(Point{2, 0}, Rgb(0, 0, 0));
  // Black matches entry 0 exactly.
  EXPECT_EQ(surface->PixelAt(2, 0), 0u);
  // A change of the colour table changes the answer for the same colour.
  const ColorTableEntry grey[] = {{100, 100, 100, 0}};
  // Entry 2 becomes an exact match, at distance 0 against 10 for entry 1. An answer remembered for
  // this colour from pixel (0, 0) would still give 1.
  dc->SetColorTable(2, grey);
  dc->SetPixel(Point{3, 0}, Rgb(100, 100, 100));
  EXPECT_EQ(surface->PixelAt(3, 0), 2u);
}

TEST(ColorResolution, BrushColourIsResolvedAgainWhenColourTableChanges) {
  // A 4-bit surface with 16 table entries.
  auto surface = Surface::Create(4, 1, 4, 16);
  MemoryDc dc(surface);
  const BrushHandle brush = CreateBrush(BrushRecord{BrushStyle::kSolid, {}, Rgb(200, 0, 0)});
  dc->SelectBrush(brush);
  dc->FillRect(Rect{0, 0, 1, 1});
  EXPECT_EQ(surface->PixelAt(0, 0), 0u);  // all black: the lowest index
  const ColorTableEntry red[] = {{0, 0, 200, 0}};
  // Entry 9 becomes red 200 exactly. The second fill must find it, so the brush's index cannot be
  // kept from the first fill.
  dc->SetColorTable(9, red);
  dc->FillRect(Rect{1, 0, 2, 1});
  EXPECT_EQ(surface->PixelAt(1, 0), 9u);
  dc->SelectBrush(StockBrush());
  DeleteObject(brush);
}

TEST(SetPixel, ClipsToSurfaceAndClipRegionAndIgnoresRasterOp) {
  auto surface = Surface::Create(5, 5, 8);
  MemoryDc dc(surface);
  // Under XOR, two identical writes of 9 would leave 0. Finding 9 shows that SetPixel writes the
  // colour directly.
  dc->SetRasterOp(RasterOp::kXorPen);
  dc->SetPixel(Point{1, 1}, PaletteIndexColor(9));
  dc->SetPixel(Point{1, 1}, PaletteIndexColor(9));
  EXPECT_EQ(surface->PixelAt(1, 1), 9u);
  // These three points lie off the surface, the last at opposite ends of the range. None of them
  // may write, as the count at the end confirms.
  dc->SetPixel(Point{-1, 0}, PaletteIndexColor(9));
  dc->SetPixel(Point{5, 0}, PaletteIndexColor(9));
  dc->SetPixel(Point{kMin32, kMax32}, PaletteIndexColor(9));
  const RegionHandle region = CreateRectRegion(Rect{2, 2, 4, 4});
  dc->SelectClipRegion(region);
  // Once a region is selected, the context reports a clip rectangle.
  ASSERT_TRUE(dc->clip_rect().has_value());
  dc->SetPixel(Point{1, 2}, PaletteIndexColor(7));
  dc->SetPixel(Point{3, 3}, PaletteIndexColor(7));
  // x = 4 is the region's exclusive right edge, so this point is clipped.
  dc->SetPixel(Point{4, 3}, PaletteIndexColor(7));
  EXPECT_EQ(surface->PixelAt(1, 2), 0u);
  EXPECT_EQ(surface->PixelAt(3, 3), 7u);
  EXPECT_EQ(surface->PixelAt(4, 3), 0u);
  int set = 0;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) set += surface->PixelAt(x, y) != 0;
  }
  // Only (1, 1) and (3, 3) hold a value.
  EXPECT_EQ(set, 2);
  DeleteObject(region);
}

// The clip region belongs to the context, not to the bitmap: it holds across a change of bitmap,
// and once removed the fill reaches the whole of the bitmap selected now.
TEST(FillRect, ClipRegionHoldsAcrossBitmaps) {
  // The clip set next lies inside both the 4 by 4 surface and the 8 by 8 one selected later.
  MemoryDc dc(Surface::Create(4, 4, 8));
  const RegionHandle region = CreateRectRegion(Rect{1, 1, 3, 3});
  dc->SelectClipRegion(region);
  // The region is deleted at once. The clip must hold without it.
  DeleteObject(region);
  const BrushHandle brush = CreateBrush(BrushStyle::kSolid, {}, PaletteIndexColor(5));
  dc->SelectBrush(brush);

  auto larger = Surface::Create(8, 8, 8);
  const BitmapHandle larger_bitmap = CreateBitmap(larger);
  dc->SelectBitmap(larger_bitmap);
  // Only the 2 by 2 square of the clip is painted, although the new bitmap is larger.
  dc->FillRect(Rect{0, 0, 8, 8});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
      EXPECT_EQ(larger->PixelAt(x, y), inside ? 5u : 0u) << x << "," << y;
    }
  }

  dc->SelectClipRegion(RegionHandle{});
  // With the clip removed, the bounds come from the bitmap selected now, so all 64 pixels are
  // painted and not just a 4 by 4 corner.
  dc->FillRect(Rect{0, 0, 8, 8});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(larger->PixelAt(x, y), 5u) << x << "," << y;
  }

  // The original bitmap goes back in before the larger one is deleted, so the context never holds
  // a deleted bitmap.
  dc->SelectBitmap(dc.bitmap);
  DeleteObject(larger_bitmap);
  dc->SelectBrush(StockBrush());
  DeleteObject(brush);
}

}  // namespace
}  // namespace tavlo::platform
