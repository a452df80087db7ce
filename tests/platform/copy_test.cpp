// CopyFrom: block copies between every pair of depths checked against a per-pixel reference on
// seeded random blocks and clips, overlapping copies on one surface, and the paletted-to-32-bit
// lookup table that follows the source's colour table.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>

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

// One pixel at a time: from a snapshot of the source, so that overlapping blocks of one surface
// copy what was there before.
void ReferenceCopy(Surface& destination, const Surface& source_now, Point source_at, const Rect& to,
                   const std::optional<Rect>& clip) {
  // The reference reads from a snapshot because the overlap test passes the same surface as both
  // destination and source. Without it, pixels already written in this call would be read again as
  // source.
  const auto source = test::Copy(source_now);
  // The loops run in 64 bits because the block's edges may be the ends of the 32-bit range. For
  // example, to.left = INT32_MIN with x = 0 gives x - to.left = 2^31, which an int32 cannot hold.
  // Rows and columns are clamped to both the block and the destination.
  for (std::int64_t y = std::max<std::int64_t>(to.top, 0);
       y < std::min<std::int64_t>(to.bottom, destination.height()); ++y) {
    for (std::int64_t x = std::max<std::int64_t>(to.left, 0);
         x < std::min<std::int64_t>(to.right, destination.width()); ++x) {
      // The clip is a half-open rectangle. An inverted clip (left > right) lets no pixel through,
      // so such a case expects nothing to change.
      if (clip && (x < clip->left || x >= clip->right || y < clip->top || y >= clip->bottom)) {
        continue;
      }
      // The source pixel is found by its offset from the block's top-left corner. With to.left =
      // 5, source_at.x = 2 and x = 7, sx = 4.
      const std::int64_t sx = source_at.x + (x - to.left);
      const std::int64_t sy = source_at.y + (y - to.top);
      // A destination pixel whose source lies off the source surface keeps its old value.
      if (sx < 0 || sy < 0 || sx >= source->width() || sy >= source->height()) continue;
      const int xi = static_cast<int>(x), yi = static_cast<int>(y);
      const int sxi = static_cast<int>(sx), syi = static_cast<int>(sy);
      std::uint32_t value;
      // At equal depths the raw pixel value moves unchanged, so a paletted index is not remapped
      // even when the two colour tables differ.
      if (destination.bits_per_pixel() == source->bits_per_pixel()) {
        value = source->PixelAt(sxi, syi);
      } else {
        // Across depths the colour goes through RGB. A 32-bit destination stores the word as it
        // is; any other depth rebuilds the colour from its three bytes, high byte first, and takes
        // the nearest colour-table entry with no realised palette.
        const std::uint32_t rgb = source->RgbAt(sxi, syi);
        value = destination.bits_per_pixel() == 32
                    ? rgb
                    : test::ReferenceResolve(
                          Rgb(static_cast<std::uint8_t>(rgb >> 16),
                              static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)),
                          destination, {});
      }
      destination.SetPixelAt(xi, yi, value);
    }
  }
}

// Here one coordinate in 60 is an extreme of the 32-bit or 16-bit range; the others fall within 10
// pixels around the surface.
std::int32_t RandomCoordinate(std::mt19937& rng, int size) {
  return test::RandomCoordinate(rng, size, 60, 10);
}

// There are 16 depth pairs, 40 rounds each, and six copies per round onto one destination. The
// expected picture is updated alongside, so the first step that differs stops the test with its
// case and step named.
TEST(CopyFrom, MatchesReferenceForEveryPairOfDepths) {
  std::mt19937 rng(77);
  int case_number = 0;
  for (int to_depth : {1, 4, 8, 32}) {
    for (int from_depth : {1, 4, 8, 32}) {
      for (int round = 0; round < 40; ++round, ++case_number) {
        auto make = [&](int depth) {
          // Sizes, colour-table length (0 to 256) and row order are all random, so both row
          // layouts meet every depth pair.
          auto s = Surface::Create(std::uniform_int_distribution<int>(1, 50)(rng),
                                   std::uniform_int_distribution<int>(1, 30)(rng), depth,
                                   std::uniform_int_distribution<int>(0, 256)(rng),
                                   rng() % 2 ? RowOrder::kTopDown : RowOrder::kBottomUp);
          test::RandomColorTable(*s, rng);
          test::FillNoise(*s, rng);
          return s;
        };
        auto destination = make(to_depth);
        auto source = make(from_depth);
        auto expected = test::Copy(*destination);
        MemoryDc to(destination);
        MemoryDc from(source);
        std::optional<Rect> clip;
        // One case in three gets a clip. The region handle is deleted right after it is selected,
        // yet every later step of the case is checked against the clipped reference.
        if (rng() % 3 == 0) {
          clip = Rect{RandomCoordinate(rng, destination->width()),
                      RandomCoordinate(rng, destination->height()),
                      RandomCoordinate(rng, destination->width()),
                      RandomCoordinate(rng, destination->height())};
          const RegionHandle region = CreateRectRegion(*clip);
          to->SelectClipRegion(region);
          DeleteObject(region);
        }
        for (int step = 0; step < 6; ++step) {
          Rect rect{RandomCoordinate(rng, destination->width()),
                    RandomCoordinate(rng, destination->height()),
                    RandomCoordinate(rng, destination->width()),
                    RandomCoordinate(rng, destination->height())};
          // Mostly well-formed blocks, so that most steps copy something.
          if (rng() % 4 != 0) {
            // Blocks are left as drawn one time in four. An inverted block makes the reference
            // loops run zero times, so nothing may change.
            if (rect.left > rect.right) std::swap(rect.left, rect.right);
            if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
          }
          const Point at{RandomCoordinate(rng, source->width()),
                         RandomCoordinate(rng, source->height())};
          // `at` is the source pixel copied to the block's top-left corner.
          to->CopyFrom(*from.dc, at, rect);
          ReferenceCopy(*expected, *source, at, rect, clip);
          ASSERT_TRUE(
              SamePicture(*destination, *expected,
                          "copy_" + std::to_string(case_number) + "_" + std::to_string(step)))
              << from_depth << " -> " << to_depth << " at " << at.x << "," << at.y << " to "
              << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
        }
      }
    }
  }
}

TEST(CopyFrom, EveryBitAlignmentOfPackedPixels) {
  // Sub-byte pixels at every pair of offsets and every short width: whole-byte moves where the
  // offsets agree, with partial bytes merged at both ends, and pixel by pixel where they do not.
  std::mt19937 rng(11);
  for (int depth : {1, 4}) {
    for (int sx = 0; sx < 10; ++sx) {
      for (int dx = 0; dx < 10; ++dx) {
        for (int width = 1; width <= 20; ++width) {
          auto source = Surface::Create(32, 2, depth, 0);
          // The rows of the two surfaces are laid out in different orders.
          auto destination = Surface::Create(32, 2, depth, 0, RowOrder::kTopDown);
          test::FillNoise(*source, rng);
          test::FillNoise(*destination, rng);
          auto expected = test::Copy(*destination);
          MemoryDc from(source);
          MemoryDc to(destination);
          // Offsets up to 9 plus widths up to 20 stay inside the 32 columns, so only alignment
          // varies, never clipping.
          const Rect rect{dx, 0, dx + width, 2};
          to->CopyFrom(*from.dc, Point{sx, 0}, rect);
          ReferenceCopy(*expected, *source, Point{sx, 0}, rect, std::nullopt);
          ASSERT_TRUE(SamePicture(*destination, *expected, "copy_packed"))
              << depth << " from " << sx << " to " << dx << " width " << width;
        }
      }
    }
  }
}

TEST(CopyFrom, OverlappingBlocksOfOneSurfaceCopyTheOldPixels) {
  std::mt19937 rng(5);
  for (int depth : {1, 4, 8, 32}) {
    for (int round = 0; round < 200; ++round) {
      auto surface = Surface::Create(std::uniform_int_distribution<int>(1, 40)(rng),
                                     std::uniform_int_distribution<int>(1, 20)(rng), depth, 0,
                                     round % 2 ? RowOrder::kTopDown : RowOrder::kBottomUp);
      test::FillNoise(*surface, rng);
      auto expected = test::Copy(*surface);
      MemoryDc dc(surface);
      // Coordinates reach three pixels past each edge, so blocks and source points often hang off
      // the surface.
      auto coordinate = [&](int size) {
        return std::uniform_int_distribution<std::int32_t>(-3, size + 3)(rng);
      };
      const Rect rect{coordinate(surface->width()), coordinate(surface->height()),
                      coordinate(surface->width()), coordinate(surface->height())};
      const Point at{coordinate(surface->width()), coordinate(surface->height())};
      dc->CopyFrom(*dc.dc, at, rect);
      // Passing expected as both arguments is sound only because ReferenceCopy copies its source
      // first.
      ReferenceCopy(*expected, *expected, at, rect, std::nullopt);
      ASSERT_TRUE(SamePicture(*surface, *expected, "copy_overlap_" + std::to_string(depth)))
          << depth << " at " << at.x << "," << at.y << " to " << rect.left << "," << rect.top << ","
          << rect.right << "," << rect.bottom;
    }
  }
}

TEST(CopyFrom, PalettedOnto32BitsFollowsColourTableChanges) {
  auto page = Surface::Create(4, 2, 8, 256);
  const ColorTableEntry first[] = {{0, 0, 0, 0}, {0x30, 0x20, 0x10, 0}, {0, 0, 0xFF, 0}};
  page->SetColorTable(0, first);
  page->SetPixelAt(0, 0, 1);
  page->SetPixelAt(1, 0, 2);
  page->SetPixelAt(2, 1, 200);
  auto window_pixels = Surface::Create(4, 2, 32, 0, RowOrder::kTopDown);
  MemoryDc from(page);
  MemoryDc to(window_pixels);

  // The version is kept so that a later change to the colour table can be seen to raise it.
  const std::uint64_t version = page->color_table_version();
  const auto* table = &page->IndexToRgb();
  // The entry's first byte lands lowest in the word: {0x30, 0x20, 0x10} reads 0x102030.
  EXPECT_EQ((*table)[1], 0x102030u);
  EXPECT_EQ(&page->IndexToRgb(), table);  // the same cached table, not rebuilt per call
  to->CopyFrom(*from.dc, Point{0, 0}, Rect{0, 0, 4, 2});
  EXPECT_EQ(window_pixels->PixelAt(0, 0), 0x102030u);
  EXPECT_EQ(window_pixels->PixelAt(1, 0), 0xFF0000u);
  // Index 200 was never given a colour in the 256-entry table, and it reads black.
  EXPECT_EQ(window_pixels->PixelAt(2, 1), 0u);

  // A palette animation step: one entry changes through the page's context.
  const ColorTableEntry grey[] = {{0x80, 0x80, 0x80, 0}};
  // The change goes through the source context. The raised version makes the next copy use the new
  // entry 1, while entry 2 at (1,0) keeps its old colour.
  from->SetColorTable(1, grey);
  EXPECT_GT(page->color_table_version(), version);
  EXPECT_EQ(page->IndexToRgb()[1], 0x808080u);
  to->CopyFrom(*from.dc, Point{0, 0}, Rect{0, 0, 4, 2});
  EXPECT_EQ(window_pixels->PixelAt(0, 0), 0x808080u);
  EXPECT_EQ(window_pixels->PixelAt(1, 0), 0xFF0000u);

  const ColorTableEntry blue[] = {{0xFF, 0, 0, 0}};
  // A change made on the surface directly is followed too.
  page->SetColorTable(200, blue);
  to->CopyFrom(*from.dc, Point{0, 0}, Rect{0, 0, 4, 2});
  EXPECT_EQ(window_pixels->PixelAt(2, 1), 0x0000FFu);
}

TEST(CopyFrom, IndicesBeyondAShortColourTableReadBlack) {
  // This 4-bit surface has only two table entries, so index 9 has no colour of its own.
  auto page = Surface::Create(2, 1, 4, 2);
  const ColorTableEntry white[] = {{255, 255, 255, 0}, {255, 255, 255, 0}};
  page->SetColorTable(0, white);
  page->SetPixelAt(0, 0, 1);
  page->SetPixelAt(1, 0, 9);
  auto rgb = Surface::Create(2, 1, 32);
  MemoryDc from(page);
  MemoryDc to(rgb);
  to->CopyFrom(*from.dc, Point{0, 0}, Rect{0, 0, 2, 1});
  EXPECT_EQ(rgb->PixelAt(0, 0), 0xFFFFFFu);
  // Index 9, past the table's end, copies as 0 onto 32 bits.
  EXPECT_EQ(rgb->PixelAt(1, 0), 0u);
}

}  // namespace
}  // namespace tavlo::platform
