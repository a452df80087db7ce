// The PNG writer: pictures read back by libpng's reader match the pixels given, packed here by
// the test; wrong sizes and unwritable paths give false and leave no file.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/png/png.h"

namespace tavlo::png {
namespace {

namespace fs = std::filesystem;

// A picture as libpng's reader gives it: 8-bit RGB samples, and the file's own header bytes.
struct Decoded {
  // bit_depth and colour_type come straight from the IHDR bytes, because the simplified reader
  // converts to RGB and does not report how the file stores pixels.
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  std::vector<std::uint8_t> rgb;
};

// Fails on a file libpng cannot open or decode, so a test's ASSERT_TRUE(decoded) catches a
// malformed output.
std::optional<Decoded> Read(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  // Set after begin_read, so finish_read converts palette or RGB data of any depth into 8-bit R,
  // G, B triples.
  image.format = PNG_FORMAT_RGB;
  Decoded decoded;
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  // PNG_IMAGE_SIZE is width * height * 3 for this format; the row stride of 0 passed below means
  // packed rows.
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  // IHDR follows the 8-byte signature and its 8-byte chunk head: width, height, depth, type.
  std::ifstream file(path, std::ios::binary);
  // 8 signature bytes, a 4-byte length, a 4-byte type, then 4 bytes each of width and height make
  // 24, so depth is byte 24 and colour type is byte 25.
  std::vector<char> head(26);
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  decoded.bit_depth = static_cast<std::uint8_t>(head[24]);
  decoded.colour_type = static_cast<std::uint8_t>(head[25]);
  return decoded;
}

class PngWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("png_writer_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(PngWriterTest, IndexedRowsAtEachDepthReadBackThroughThePalette) {
  std::mt19937 random(7);
  for (const int depth : {1, 2, 4, 8}) {
    SCOPED_TRACE(depth);
    // 13 pixels a row leave part of the last byte unused at every depth below 8.
    constexpr int kWidth = 13;
    constexpr int kHeight = 5;
    // 2, 4, 16 or 256 entries: the palette fills every index that the depth allows.
    const int entries = 1 << depth;
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < entries; ++i) palette.push_back(random() & 0xFFFFFF);
    // Row bytes round up: at depth 1, (13 + 7) / 8 = 2; at depth 2, 4; at depth 4, 7; at depth 8,
    // 13.
    const std::size_t row_bytes = (kWidth * depth + 7) / 8;
    std::vector<std::uint8_t> rows(row_bytes * kHeight, 0);
    std::vector<std::uint8_t> expected;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const auto index = static_cast<std::uint32_t>(random() % static_cast<unsigned>(entries));
        // High bits first: pixel x takes bits from 8 - depth * (x % per_byte + 1) on.
        const int per_byte = 8 / depth;
        // Worked case: depth 2 and x = 5 give per_byte 4 and shift 8 - 2 * 2 = 4, in byte 1 of the
        // row.
        const int shift = 8 - depth * (x % per_byte + 1);
        // ORed into bytes that start at zero, so the unused low bits of each row's last byte stay
        // 0.
        rows[static_cast<std::size_t>(y) * row_bytes + static_cast<std::size_t>(x / per_byte)] |=
            static_cast<std::uint8_t>(index << shift);
        const std::uint32_t colour = palette[index];
        expected.insert(expected.end(), {static_cast<std::uint8_t>(colour >> 16),
                                         static_cast<std::uint8_t>(colour >> 8),
                                         static_cast<std::uint8_t>(colour)});
      }
    }
    const std::string path = Path("indexed" + std::to_string(depth) + ".png");
    ASSERT_TRUE(WriteIndexed(path, kWidth, kHeight, depth, rows, palette));
    const std::optional<Decoded> decoded = Read(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, kWidth);
    EXPECT_EQ(decoded->height, kHeight);
    EXPECT_EQ(decoded->bit_depth, depth);
    EXPECT_EQ(decoded->colour_type, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(decoded->rgb, expected);
  }
}

TEST_F(PngWriterTest, RgbReadsBack) {
  std::mt19937 random(11);
  constexpr int kWidth = 7;
  constexpr int kHeight = 3;
  std::vector<std::uint32_t> rgb;
  std::vector<std::uint8_t> expected;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const std::uint32_t colour = random() & 0xFFFFFF;
    rgb.push_back(colour);
    // Each 0x00RRGGBB pixel becomes the R, G, B bytes that the reader returns.
    expected.insert(expected.end(),
                    {static_cast<std::uint8_t>(colour >> 16),
                     static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)});
  }
  const std::string path = Path("rgb.png");
  ASSERT_TRUE(WriteRgb(path, kWidth, kHeight, rgb));
  const std::optional<Decoded> decoded = Read(path);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, kWidth);
  EXPECT_EQ(decoded->height, kHeight);
  EXPECT_EQ(decoded->bit_depth, 8);
  EXPECT_EQ(decoded->colour_type, PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(decoded->rgb, expected);
}

TEST_F(PngWriterTest, WrongSizesGiveFalseAndNoFile) {
  const std::vector<std::uint32_t> four_pixels(4, 0x123456);
  const std::vector<std::uint32_t> two_colours{0, 0xFFFFFF};
  const std::vector<std::uint32_t> three_colours{0, 1, 2};
  const std::vector<std::uint8_t> two_rows_of_one_byte(2, 0);
  struct Case {
    const char* what;
    bool written;
  };
  const std::string path = Path("wrong.png");
  // Each call runs while the array is built, before the loop, so all of them share the one path
  // and all must refuse.
  const Case cases[] = {
      {"RGB of width 0", WriteRgb(path, 0, 4, four_pixels)},
      {"RGB of negative height", WriteRgb(path, 4, -1, four_pixels)},
      {"RGB with a pixel short", WriteRgb(path, 5, 1, four_pixels)},
      {"RGB with a pixel over", WriteRgb(path, 3, 1, four_pixels)},
      {"RGB wider than 2^24", WriteRgb(path, (1 << 24) + 1, 1, four_pixels)},
      {"depth 3", WriteIndexed(path, 2, 2, 3, two_rows_of_one_byte, two_colours)},
      {"depth 16", WriteIndexed(path, 2, 2, 16, two_rows_of_one_byte, two_colours)},
      {"no palette", WriteIndexed(path, 2, 2, 1, two_rows_of_one_byte, {})},
      {"3 colours at depth 1", WriteIndexed(path, 2, 2, 1, two_rows_of_one_byte, three_colours)},
      {"a row short", WriteIndexed(path, 2, 3, 1, two_rows_of_one_byte, two_colours)},
      {"a row over", WriteIndexed(path, 2, 1, 1, two_rows_of_one_byte, two_colours)},
      {"9 pixels a row in 1 byte", WriteIndexed(path, 9, 2, 1, two_rows_of_one_byte, two_colours)},
      {"indexed of height 0", WriteIndexed(path, 2, 0, 1, {}, two_colours)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.written) << c.what;
  }
  // Checked once after every case, so no refused call may leave a file.
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(PngWriterTest, UnwritablePathsGiveFalse) {
  const std::vector<std::uint32_t> pixel{0xFF0000};
  for (const std::string& path : {Path("no/such/dir.png"), dir_.string()}) {
    EXPECT_FALSE(WriteRgb(path, 1, 1, pixel)) << path;
  }
  // The writer must not create the missing parent directory "no".
  EXPECT_FALSE(fs::exists(Path("no")));
}

TEST_F(PngWriterTest, AFullDiskGivesFalseAndLeavesTheDevice) {
  // libpng reports the failed write from inside its own frames; the writer must come back with
  // false, not abort. Random pixels do not compress, so the stream outgrows stdio's buffer.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  std::mt19937 random(3);
  // 256 * 256 * 3 = 196608 raw bytes, far beyond a stdio buffer.
  std::vector<std::uint32_t> rgb(256 * 256);
  for (std::uint32_t& pixel : rgb) pixel = random() & 0xFFFFFF;
  EXPECT_FALSE(WriteRgb("/dev/full", 256, 256, rgb));
  EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST_F(PngWriterTest, ARefusedCallLeavesAnExistingFileAlone) {
  // Sizes are checked before the file is opened, which would truncate it.
  const std::vector<std::uint32_t> pixel{0x00FF00};
  const std::string path = Path("whole.png");
  ASSERT_TRUE(WriteRgb(path, 1, 1, pixel));
  const auto size = fs::file_size(path);
  EXPECT_FALSE(WriteRgb(path, 0, 1, pixel));
  EXPECT_EQ(fs::file_size(path), size);
  // The earlier file still decodes, not just keeps its size.
  EXPECT_TRUE(Read(path));
}

}  // namespace
}  // namespace tavlo::png
