// RGB pictures as GIF frames: exact colours up to 256, median cut past them, and one palette
// shared by frames that fit in it together.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "tools/gif/colours.h"

namespace tavlo::gif {
namespace {

int Channel(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

std::vector<std::uint32_t> Colours(const Frame& frame) {
  std::vector<std::uint32_t> colours;
  for (const std::uint8_t index : frame.pixels) colours.push_back(frame.palette.at(index));
  return colours;
}

TEST(IndexColours, UpTo256ColoursAreKeptExactlyInIncreasingOrder) {
  std::mt19937 random(1);
  for (const int distinct : {1, 2, 255, 256}) {
    SCOPED_TRACE(distinct);
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < distinct; ++i) colours.push_back(random() & 0xFFFFFF);
    std::vector<std::uint32_t> rgb;
    for (int i = 0; i < 3000; ++i) rgb.push_back(colours[random() % colours.size()]);
    for (const std::uint32_t colour : colours) rgb.push_back(colour);  // each at least once
    const Frame frame = IndexColours(rgb);
    EXPECT_EQ(Colours(frame), rgb);
    const std::set<std::uint32_t> expected(colours.begin(), colours.end());
    EXPECT_EQ(frame.palette, std::vector<std::uint32_t>(expected.begin(), expected.end()));
  }
}

TEST(IndexColours, MoreThan256ColoursAreCutAtTheirMedians) {
  // Reds 0 to 255, each with blue 0 and blue 1: 512 colours. Red is the widest channel until
  // boxes hold two reds; then the boxes of two reds, as wide in red as those of one red are in
  // blue but with more colours, go first. That makes 256 boxes of one red each, whose averages
  // round blue 0.5 up. So red stays exact and blue moves by at most 1.
  std::vector<std::uint32_t> rgb;
  for (std::uint32_t red = 0; red < 256; ++red) {
    rgb.push_back(red << 16);
    rgb.push_back(red << 16 | 1);
  }
  std::shuffle(rgb.begin(), rgb.end(), std::mt19937(2));
  const Frame frame = IndexColours(rgb);
  EXPECT_EQ(frame.palette.size(), 256u);
  const std::vector<std::uint32_t> shown = Colours(frame);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    EXPECT_EQ(Channel(shown[i], 16), Channel(rgb[i], 16)) << i;
    EXPECT_EQ(Channel(shown[i], 8), 0) << i;
    EXPECT_LE(std::abs(Channel(shown[i], 0) - Channel(rgb[i], 0)), 1) << i;
  }
}

TEST(IndexColours, MedianCutHalvesTheWidestBoxFirst) {
  // 64 levels of red and of green 4 apart, 4 of blue 85 apart: 16384 colours, one pixel each.
  // Halving the widest box first goes blue (255), red (252), green (252), red (124), green
  // (124), blue (85), red (60), green (60): 256 boxes, each 8 levels of red and of green (28
  // wide) and one of blue. A colour then lies at most 14 from its box's average.
  std::vector<std::uint32_t> rgb;
  for (std::uint32_t r = 0; r < 64; ++r) {
    for (std::uint32_t g = 0; g < 64; ++g) {
      for (std::uint32_t b = 0; b < 4; ++b) rgb.push_back((r * 4) << 16 | (g * 4) << 8 | b * 85);
    }
  }
  const Frame frame = IndexColours(rgb);
  EXPECT_EQ(frame.palette.size(), 256u);
  const std::vector<std::uint32_t> shown = Colours(frame);
  std::vector<int> worst(3, 0);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      worst[static_cast<std::size_t>(c)] =
          std::max(worst[static_cast<std::size_t>(c)],
                   std::abs(Channel(shown[i], shift) - Channel(rgb[i], shift)));
    }
  }
  EXPECT_EQ(worst, std::vector<int>({14, 14, 0}));
}

TEST(SharePalette, FramesThatFitTogetherShareOneSortedPalette) {
  Frame first{{0, 1, 1, 0}, {0x00FF00, 0x0000FF}};
  // 256 entries of which two are used: unused entries do not count.
  Frame second{{3, 3, 200, 3}, std::vector<std::uint32_t>(256, 0x777777)};
  second.palette[3] = 0x0000FF;
  second.palette[200] = 0xFF0000;
  std::vector<Frame> frames{first, second};
  ASSERT_TRUE(SharePalette(frames));
  const std::vector<std::uint32_t> shared{0x0000FF, 0x00FF00, 0xFF0000};
  EXPECT_EQ(frames[0].palette, shared);
  EXPECT_EQ(frames[1].palette, shared);
  EXPECT_EQ(Colours(frames[0]), Colours(first));
  EXPECT_EQ(Colours(frames[1]), Colours(second));
}

TEST(SharePalette, FramesWithMoreThan256ColoursTogetherAreLeftAlone) {
  std::vector<Frame> frames(2);
  for (std::uint32_t i = 0; i < 200; ++i) {
    frames[0].palette.push_back(i);
    frames[0].pixels.push_back(static_cast<std::uint8_t>(i));
    frames[1].palette.push_back(0x100000 + i);
    frames[1].pixels.push_back(static_cast<std::uint8_t>(199 - i));
  }
  const std::vector<Frame> before = frames;
  EXPECT_FALSE(SharePalette(frames));
  EXPECT_EQ(frames[0].palette, before[0].palette);
  EXPECT_EQ(frames[0].pixels, before[0].pixels);
  EXPECT_EQ(frames[1].palette, before[1].palette);
  EXPECT_EQ(frames[1].pixels, before[1].pixels);
}

}  // namespace
}  // namespace tavlo::gif
