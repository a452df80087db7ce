// A context's own buffer: telling that the renderer wrote it, and putting its picture onto
// surfaces of every depth and row order.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/drawing/surface.h"
#include "platform/gl/picture_delivery.h"
#include "platform/gl/render_buffer.h"
#include "tests/gl/nearest_entry.h"

namespace tavlo::platform {
namespace {

// The renderer's way of writing a buffer: every byte, from a picture of 0xAARRGGBB words.
void WriteAsRenderer(RenderBuffer& buffer, const std::vector<std::uint32_t>& bottom_up) {
  std::memcpy(buffer.data(), bottom_up.data(), bottom_up.size() * sizeof(std::uint32_t));
}

TEST(RenderBufferTest, TellsARewriteByItsMark) {
  for (const auto& [width, height] : {std::pair{64, 48}, std::pair{1, 1}, std::pair{3, 1}}) {
    auto buffer = RenderBuffer::Create(width, height);
    ASSERT_NE(buffer, nullptr);
    EXPECT_FALSE(buffer->Rewritten()) << width << "x" << height;
    // A picture of all zeros, as the buffer held before its mark.
    WriteAsRenderer(*buffer, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height));
    EXPECT_TRUE(buffer->Rewritten()) << width << "x" << height;
    buffer->Arm();
    EXPECT_FALSE(buffer->Rewritten());
    // A rewrite whose bytes equal the last picture is still a rewrite.
    WriteAsRenderer(*buffer, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height));
    EXPECT_TRUE(buffer->Rewritten());
  }
}

TEST(RenderBufferTest, ArmsWithFreshMarks) {
  auto buffer = RenderBuffer::Create(4, 1);
  ASSERT_NE(buffer, nullptr);
  std::vector<std::uint32_t> first(4);
  std::memcpy(first.data(), buffer->data(), 16);
  buffer->Arm();
  std::vector<std::uint32_t> second(4);
  std::memcpy(second.data(), buffer->data(), 16);
  EXPECT_NE(first, second);
  // The last mark is the one that counts: putting the previous one back is a rewrite.
  WriteAsRenderer(*buffer, first);
  EXPECT_TRUE(buffer->Rewritten());
}

TEST(RenderBufferTest, RefusesSizesWithoutPixels) {
  EXPECT_EQ(RenderBuffer::Create(0, 10), nullptr);
  EXPECT_EQ(RenderBuffer::Create(10, -1), nullptr);
  EXPECT_EQ(RenderBuffer::Create(1 << 20, 1 << 20), nullptr);
}

std::vector<ColorTableEntry> RandomTable(std::mt19937& rng, std::size_t size) {
  std::uniform_int_distribution<int> channel(0, 255);
  std::vector<ColorTableEntry> table(size);
  for (auto& entry : table) {
    entry = ColorTableEntry{static_cast<std::uint8_t>(channel(rng)),
                            static_cast<std::uint8_t>(channel(rng)),
                            static_cast<std::uint8_t>(channel(rng)), 0};
  }
  // Ties: a few entries again, later in the table, where they must lose to the first.
  for (std::size_t i = 0; i + 7 < size; i += 7) table[size - 1 - i] = table[i];
  return table;
}

TEST(NearestEntryFinderTest, AgreesWithAFullSearchAndForgetsAChangedTable) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<std::uint32_t> word(0, 0xFFFFFFFFu);
  NearestEntryFinder finder;
  for (std::size_t size : {1u, 2u, 16u, 200u, 256u}) {
    std::vector<ColorTableEntry> table = RandomTable(rng, size);
    for (int round = 0; round < 2; ++round) {
      finder.UseTable(table);
      std::vector<std::uint32_t> words;
      for (int i = 0; i < 3000; ++i) words.push_back(word(rng));
      for (const ColorTableEntry& entry : table) words.push_back(PixelWordOf(entry) | 0xFF000000u);
      // Asked twice: the second answer comes from the blocks already met.
      for (int pass = 0; pass < 2; ++pass) {
        for (const std::uint32_t w : words) {
          ASSERT_EQ(finder.Nearest(w), tavlo::testing::FirstNearestEntry(table, w))
              << "table of " << size << ", colour " << std::hex << w;
        }
      }
      // The same table object, changed in place: no answer may come from before.
      table[0] = ColorTableEntry{0, 0, 0, 0};
      table[size - 1] = ColorTableEntry{255, 255, 255, 0};
    }
  }
}

struct DeliveryCase {
  int bits_per_pixel;
  RowOrder order;
  int width;
};

class DeliverPictureTest : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(DeliverPictureTest, PutsEachPixelInPlace) {
  const DeliveryCase c = GetParam();
  constexpr int kHeight = 7;
  std::mt19937 rng(static_cast<unsigned>(c.bits_per_pixel * 100 + c.width));
  auto buffer = RenderBuffer::Create(c.width, kHeight);
  ASSERT_NE(buffer, nullptr);
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.width) * kHeight);
  std::uniform_int_distribution<std::uint32_t> word(0, 0xFFFFFFFFu);
  for (auto& w : picture) w = word(rng);
  // Runs of one colour, as pictures have them.
  for (std::size_t i = 1; i < picture.size(); i += 3) picture[i] = picture[i - 1];
  WriteAsRenderer(*buffer, picture);

  const int table_size = c.bits_per_pixel == 32 ? 0 : 1 << c.bits_per_pixel;
  auto target = Surface::Create(c.width, kHeight, c.bits_per_pixel, table_size, c.order);
  std::vector<ColorTableEntry> table = RandomTable(rng, static_cast<std::size_t>(table_size));
  target->SetColorTable(0, table);
  NearestEntryFinder finder;
  DeliverPicture(*buffer, *target, finder);

  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // The buffer's first row is the picture's bottom one.
      const std::uint32_t w = picture[static_cast<std::size_t>(kHeight - 1 - y) * c.width + x];
      const std::uint32_t expected =
          c.bits_per_pixel == 32 ? (w & 0x00FFFFFFu) : tavlo::testing::FirstNearestEntry(table, w);
      ASSERT_EQ(target->PixelAt(x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, DeliverPictureTest,
                         ::testing::Values(DeliveryCase{32, RowOrder::kBottomUp, 13},
                                           DeliveryCase{32, RowOrder::kTopDown, 13},
                                           DeliveryCase{8, RowOrder::kBottomUp, 13},
                                           DeliveryCase{8, RowOrder::kTopDown, 5},
                                           DeliveryCase{4, RowOrder::kBottomUp, 13},
                                           DeliveryCase{4, RowOrder::kBottomUp, 1},
                                           DeliveryCase{1, RowOrder::kBottomUp, 13},
                                           DeliveryCase{1, RowOrder::kBottomUp, 8},
                                           DeliveryCase{1, RowOrder::kTopDown, 3}));

TEST(DeliverPictureTest, LeavesASurfaceOfAnotherSizeAlone) {
  auto buffer = RenderBuffer::Create(4, 4);
  WriteAsRenderer(*buffer, std::vector<std::uint32_t>(16, 0xFFFFFFFFu));
  auto target = Surface::Create(4, 5, 32);
  NearestEntryFinder finder;
  DeliverPicture(*buffer, *target, finder);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(target->PixelAt(x, y), 0u);
  }
}

}  // namespace
}  // namespace tavlo::platform
