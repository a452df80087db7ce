// The animated GIF writer: files read back by giflib's reader, and drawn frame over frame here as
// a viewer draws them, show each frame's colours; wrong frames and unwritable paths give false
// and leave no file.

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/gif/gif.h"

namespace tavlo::gif {
namespace {

namespace fs = std::filesystem;

// One image of a GIF as read: its place, its colour table, its control block.
struct Image {
  // left, top, width and height are the image descriptor's rectangle in screen pixels; a writer
  // that stores only a change shows it here as a smaller rectangle than the screen.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool local_table = false;
  int table_size = 0;
  // delay, disposal and transparent keep -1 when DGifSavedExtensionToGCB finds no control block
  // for the image; otherwise they take giflib's values.
  int delay = -1;
  int disposal = -1;
  int transparent = -1;
  // Each image gets its own copy of the canvas, so a test can check any frame as a viewer would
  // show it.
  std::vector<std::uint32_t> canvas;  // the whole picture after this image, 0x00RRGGBB
};

// width and height come from the logical screen descriptor; loops_forever is set if any image
// carries the looping application extension.
struct Animation {
  int width = 0;
  int height = 0;
  bool loops_forever = false;
  std::vector<Image> images;
};

// Deleter for the unique_ptr in Read, so DGifCloseFile runs on every return path, the early
// std::nullopt ones included; the close's error code is dropped.
struct SlurpClose {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Only the first "NETSCAPE2.0" application block decides. Its data sub-block must hold 3 bytes:
// sub-block id 1, then a little-endian loop count of 0, which means repeat without end. The bound
// i + 1 < count keeps blocks[i + 1] inside the array.
bool IsLoopForever(const ExtensionBlock* blocks, int count) {
  for (int i = 0; i + 1 < count; ++i) {
    if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE && blocks[i].ByteCount == 11 &&
        std::memcmp(blocks[i].Bytes, "NETSCAPE2.0", 11) == 0) {
      const ExtensionBlock& data = blocks[i + 1];
      return data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0;
    }
  }
  return false;
}

// Reads the file and draws each image over the canvas, leaving its transparent pixels alone.
std::optional<Animation> Read(const std::string& path) {
  int error = 0;
  std::unique_ptr<GifFileType, SlurpClose> gif(DGifOpenFileName(path.c_str(), &error));
  if (!gif || DGifSlurp(gif.get()) != GIF_OK) return std::nullopt;
  Animation animation;
  animation.width = gif->SWidth;
  animation.height = gif->SHeight;
  // One canvas, black at first, is carried through all images and never cleared, which is how a
  // viewer draws frames under DISPOSE_DO_NOT.
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(gif->SWidth * gif->SHeight), 0);
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage& saved = gif->SavedImages[n];
    // The result is ORed over every image, because giflib attaches an extension to the image that
    // follows it, so the loop block can sit on any image.
    animation.loops_forever |= IsLoopForever(saved.ExtensionBlocks, saved.ExtensionBlockCount);
    Image image;
    image.left = saved.ImageDesc.Left;
    image.top = saved.ImageDesc.Top;
    image.width = saved.ImageDesc.Width;
    image.height = saved.ImageDesc.Height;
    const ColorMapObject* table = saved.ImageDesc.ColorMap;
    image.local_table = table != nullptr;
    // An image without its own colour map falls back to the global one; with neither, the whole
    // read fails.
    if (table == nullptr) table = gif->SColorMap;
    if (table == nullptr) return std::nullopt;
    image.table_size = table->ColorCount;
    GraphicsControlBlock control{};
    if (DGifSavedExtensionToGCB(gif.get(), n, &control) == GIF_OK) {
      image.delay = control.DelayTime;
      image.disposal = control.DisposalMode;
      image.transparent = control.TransparentColor;
    }
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        // RasterBits is row-major within the image's own rectangle, so the row stride is the image
        // width, not the screen width.
        const int index = saved.RasterBits[y * image.width + x];
        // A transparent index is skipped before the table check and leaves the earlier frames'
        // colour. When transparent is -1, no index matches.
        if (index == image.transparent) continue;
        // An index past the table fails the read, so RoundTrip reports "not readable" instead of
        // comparing colours.
        if (index >= table->ColorCount) return std::nullopt;
        const GifColorType colour = table->Colors[index];
        // The pixel lands at the image's offset within the screen-sized canvas, packed as
        // 0x00RRGGBB to match Frame palettes.
        canvas[static_cast<std::size_t>((image.top + y) * animation.width + image.left + x)] =
            static_cast<std::uint32_t>(colour.Red << 16 | colour.Green << 8 | colour.Blue);
      }
    }
    // Copied, not moved, because later images keep drawing over the same canvas.
    image.canvas = canvas;
    animation.images.push_back(std::move(image));
  }
  return animation;
}

// Expands indices to colours; each test frame covers the whole picture, so the result is exactly
// the canvas a correct file leaves after that frame.
std::vector<std::uint32_t> Colours(const Frame& frame) {
  std::vector<std::uint32_t> colours;
  for (const std::uint8_t index : frame.pixels) colours.push_back(frame.palette[index]);
  return colours;
}

// A frame of width * height pixels, each index from `pick`.
template <typename Pick>
Frame MakeFrame(int width, int height, std::vector<std::uint32_t> palette, Pick pick) {
  // Pixels are row-major with x fastest, and pick's value is cut to 8 bits.
  Frame frame;
  frame.palette = std::move(palette);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) frame.pixels.push_back(static_cast<std::uint8_t>(pick(x, y)));
  }
  return frame;
}

class GifWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and separate tests from sharing a
    // directory; TearDown deletes it with everything written.
    dir_ = fs::temp_directory_path() /
           ("gif_writer_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Writes `frames`, reads them back and expects each image to leave its frame's colours.
  std::optional<Animation> RoundTrip(int width, int height, const std::vector<Frame>& frames,
                                     int delay) {
    // Returns std::nullopt after ADD_FAILURE, so the caller's ASSERT_TRUE ends the test at once.
    const std::string path = Path("round.gif");
    if (!WriteAnimation(path, width, height, frames, delay)) {
      ADD_FAILURE() << "not written";
      return std::nullopt;
    }
    std::optional<Animation> animation = Read(path);
    if (!animation) {
      ADD_FAILURE() << "not readable";
      return std::nullopt;
    }
    EXPECT_EQ(animation->width, width);
    EXPECT_EQ(animation->height, height);
    EXPECT_EQ(animation->images.size(), frames.size());
    // Bounded by both sizes, so a wrong image count is reported by the EXPECT_EQ above without
    // reading past the images.
    for (std::size_t i = 0; i < frames.size() && i < animation->images.size(); ++i) {
      EXPECT_EQ(animation->images[i].canvas, Colours(frames[i])) << "frame " << i;
      EXPECT_EQ(animation->images[i].delay, delay) << "frame " << i;
      // DISPOSE_DO_NOT is the mode under which Read's carried canvas matches what a viewer shows.
      EXPECT_EQ(animation->images[i].disposal, DISPOSE_DO_NOT) << "frame " << i;
    }
    return animation;
  }

  fs::path dir_;
};

// Index 3 is blue, a colour that background below never uses.
const std::vector<std::uint32_t> kFourColours{0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

TEST_F(GifWriterTest, FramesThatChangeLittleStoreOnlyTheirChange) {
  // Uses indices 0 to 2 only, so turning a pixel to 3 always changes it.
  const auto background = [](int x, int y) { return (x + y) % 3; };
  std::vector<Frame> frames{MakeFrame(40, 30, kFourColours, background)};
  // A 5 by 4 box at (10, 20) turns blue, then nothing changes, then one pixel changes back.
  frames.push_back(MakeFrame(40, 30, kFourColours, [&](int x, int y) {
    return x >= 10 && x < 15 && y >= 20 && y < 24 ? 3 : background(x, y);
  }));
  // Frames 2 and 3 start as copies of frame 1; only frame 3 then gets one pixel back, at (12, 21),
  // inside the blue box.
  frames.push_back(frames.back());
  frames.push_back(frames.back());
  frames.back().pixels[21 * 40 + 12] = static_cast<std::uint8_t>(background(12, 21));

  const std::optional<Animation> animation = RoundTrip(40, 30, frames, 7);
  ASSERT_TRUE(animation);
  ASSERT_EQ(animation->images.size(), 4u);
  const Image& first = animation->images[0];
  EXPECT_EQ(std::vector<int>({first.left, first.top, first.width, first.height}),
            std::vector<int>({0, 0, 40, 30}));
  const Image& box = animation->images[1];
  EXPECT_EQ(std::vector<int>({box.left, box.top, box.width, box.height}),
            std::vector<int>({10, 20, 5, 4}));
  const Image& still = animation->images[2];
  // An unchanged frame still yields an image, of a single pixel; only its area is checked, not its
  // place.
  EXPECT_EQ(still.width * still.height, 1);
  const Image& pixel = animation->images[3];
  EXPECT_EQ(std::vector<int>({pixel.left, pixel.top, pixel.width, pixel.height}),
            std::vector<int>({12, 21, 1, 1}));
  EXPECT_TRUE(animation->loops_forever);
  // All four frames share kFourColours, so each uses the global table.
  for (const Image& image : animation->images) EXPECT_FALSE(image.local_table);
}

TEST_F(GifWriterTest, UnchangedPixelsInsideTheChangeShowThroughAndStayRight) {
  // Two changed pixels at opposite corners make the rectangle the whole picture; the rest is
  // unchanged and must show the frame before.
  std::mt19937 random(5);
  std::vector<std::uint32_t> palette;
  for (int i = 0; i < 16; ++i) palette.push_back(random() & 0xFFFFFF);
  // The first frame uses indices 0 to 7 only, so 12 and 13 at (0, 0) and (8, 6) are sure to differ
  // from it.
  std::vector<Frame> frames{MakeFrame(9, 7, palette, [&](int, int) { return random() % 8; })};
  frames.push_back(frames.back());
  frames.back().pixels.front() = 12;
  frames.back().pixels.back() = 13;
  const std::optional<Animation> animation = RoundTrip(9, 7, frames, 0);
  ASSERT_TRUE(animation);
  // Area 63 is the full 9 by 7 picture, spanned by the two corner changes.
  EXPECT_EQ(animation->images[1].width * animation->images[1].height, 9 * 7);
  EXPECT_GE(animation->images[1].transparent, 0) << "indices 0 to 11 and 14, 15 were spare";
}

TEST_F(GifWriterTest, EveryIndexTakenLeavesNoneTransparent) {
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(i * 0x010101u);
  // 256 by 2, every index in each row. Then the first pixel stays, the rest of row 0 changes to
  // indices 0 to 254 and all of row 1 to indices 1 to 255 and 0: the changes take every index.
  std::vector<Frame> frames{MakeFrame(256, 2, palette, [](int x, int) { return x; })};
  frames.push_back(MakeFrame(256, 2, palette, [](int x, int y) {
    if (y == 1) return (x + 1) % 256;
    return x == 0 ? 0 : 255 - x;
  }));
  const std::optional<Animation> animation = RoundTrip(256, 2, frames, 3);
  ASSERT_TRUE(animation);
  // With no spare index, the one unchanged pixel at (0, 0) must be written as its own colour;
  // RoundTrip's canvas check confirms it still shows index 0.
  EXPECT_EQ(animation->images[1].transparent, NO_TRANSPARENT_COLOR);
}

TEST_F(GifWriterTest, AFrameWithAnotherPaletteBringsItsOwnTable) {
  // Palettes of 3, 1 and 200 entries: tables of 4, 2 and 256 entries, padded.
  const std::vector<std::uint32_t> first{0x102030, 0x405060, 0x708090};
  const std::vector<std::uint32_t> second{0xABCDEF};
  std::vector<std::uint32_t> third;
  for (std::uint32_t i = 0; i < 200; ++i) third.push_back(0x800000 + i);
  // The third frame's largest index is 7 * 5 + 31 * 4 = 159, inside its 200 entries.
  const std::vector<Frame> frames{
      MakeFrame(6, 5, first, [](int x, int y) { return (x * y) % 3; }),
      MakeFrame(6, 5, second, [](int, int) { return 0; }),
      MakeFrame(6, 5, third, [](int x, int y) { return 7 * x + 31 * y; }),
      MakeFrame(6, 5, first, [](int x, int) { return x % 3; }),
  };
  // 65535 is the largest delay a GIF's 16-bit field holds.
  const std::optional<Animation> animation = RoundTrip(6, 5, frames, 65535);
  ASSERT_TRUE(animation);
  // The first frame's palette becomes the global table, so only frames with another palette carry
  // a local one; frame 4 goes back to the global table.
  const std::vector<bool> local{false, true, true, false};
  const std::vector<int> sizes{4, 2, 256, 4};
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(animation->images[i].local_table, local[i]) << i;
    EXPECT_EQ(animation->images[i].table_size, sizes[i]) << i;
  }
}

TEST_F(GifWriterTest, OneFrameDoesNotLoop) {
  const std::vector<Frame> frames{MakeFrame(3, 3, kFourColours, [](int x, int) { return x; })};
  const std::optional<Animation> animation = RoundTrip(3, 3, frames, 4);
  ASSERT_TRUE(animation);
  // A single frame gets no looping extension.
  EXPECT_FALSE(animation->loops_forever);
}

TEST_F(GifWriterTest, WrongFramesGiveFalseAndNoFile) {
  const Frame good = MakeFrame(2, 2, kFourColours, [](int x, int y) { return x + y; });
  Frame short_frame = good;
  short_frame.pixels.pop_back();
  Frame no_palette = good;
  no_palette.palette.clear();
  Frame big_palette = good;
  big_palette.palette.resize(257);
  Frame past_palette = good;
  // Index 4 is one past the four-entry palette.
  past_palette.pixels[3] = 4;
  const std::string path = Path("wrong.gif");
  struct Case {
    const char* what;
    int width;
    int height;
    std::vector<Frame> frames;
    int delay;
  };
  // Every case writes the same path, so the check after each one also shows that no earlier case
  // left a file behind. Width 65536 and delay 65536 exceed GIF's 16-bit fields, and 3 by 1 needs 3
  // pixels where the frame has 4.
  const Case cases[] = {
      {"no frame", 2, 2, {}, 4},
      {"width 0", 0, 2, {good}, 4},
      {"height -1", 2, -1, {good}, 4},
      {"width 65536", 65536, 2, {good}, 4},
      {"delay -1", 2, 2, {good}, -1},
      {"delay 65536", 2, 2, {good}, 65536},
      {"a pixel short", 2, 2, {good, short_frame}, 4},
      {"frame for another size", 3, 1, {good}, 4},
      {"no palette", 2, 2, {good, no_palette}, 4},
      {"257 colours", 2, 2, {big_palette}, 4},
      {"an index past the palette", 2, 2, {good, past_palette}, 4},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(WriteAnimation(path, c.width, c.height, c.frames, c.delay)) << c.what;
    // A refused call must leave nothing at the path, whether it checks before creating the file or
    // removes it afterwards.
    EXPECT_FALSE(fs::exists(path)) << c.what;
  }
}

TEST_F(GifWriterTest, UnwritablePathsAndAFullDiskGiveFalse) {
  // Random indices do not compress, so the stream outgrows stdio's buffer before the close.
  std::mt19937 random(9);
  std::vector<std::uint32_t> palette;
  for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(i);
  const std::vector<Frame> frames{
      MakeFrame(300, 300, palette, [&](int, int) { return random() % 256; })};
  // The first path's parent directory does not exist; the second is the test directory itself,
  // which cannot be opened as a file.
  for (const std::string& path : {Path("no/such/dir.gif"), dir_.string()}) {
    EXPECT_FALSE(WriteAnimation(path, 300, 300, frames, 4)) << path;
  }
  if (fs::exists("/dev/full")) {
    // /dev/full accepts the open and fails the writes, so only the write and close results can
    // report the error.
    EXPECT_FALSE(WriteAnimation("/dev/full", 300, 300, frames, 4));
    // Checks that the writer's cleanup after a failed write did not remove the device.
    EXPECT_TRUE(fs::exists("/dev/full"));
  }
}

}  // namespace
}  // namespace tavlo::gif
