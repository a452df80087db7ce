/*
 * Shrinks pictures by sampling and turns pages into GIF frames, with two helpers that read and
 * write one packed index in a row stored high bits first. The indexed shrink re-packs the sampled
 * indices into narrower rows at the same depth and keeps the palette. PageFrame unpacks a page to
 * one byte a pixel.
 */
#include "tools/snapshot/pictures.h"

#include <cstddef>
#include <cstdint>

namespace tavlo::snapshot {

namespace {

// Rounds up so a partly covered last block still gives a pixel: width 7 with factor 2 gives 4,
// from x = 0, 2, 4 and 6.
int Shrunk(int size, int factor) { return (size + factor - 1) / factor; }

// With 5 pixels at 2 bits, a row is 10 bits, so it takes 2 bytes.
std::size_t RowBytes(int width, int bits_per_pixel) {
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_per_pixel) + 7) / 8;
}

// Pixel x of a row packed from the high bits down, as pages and PNG pack them.
std::uint8_t IndexAt(const std::uint8_t* row, int x, int bits_per_pixel) {
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits_per_pixel);
  // With 1, 2, 4 or 8 bits a pixel never straddles a byte: with 2 bits and x = 3, bit 6 lies in
  // byte 0 and the shift is 8 - 2 - 6 = 0, the lowest two bits.
  const int shift = 8 - bits_per_pixel - static_cast<int>(bit % 8);
  const unsigned mask = (1u << bits_per_pixel) - 1;
  return static_cast<std::uint8_t>((row[bit / 8] >> shift) & mask);
}

void SetIndex(std::uint8_t* row, int x, int bits_per_pixel, std::uint8_t index) {
  const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits_per_pixel);
  const int shift = 8 - bits_per_pixel - static_cast<int>(bit % 8);
  const unsigned mask = (1u << bits_per_pixel) - 1;
  std::uint8_t& byte = row[bit / 8];
  // Only this pixel's bits are cleared, so its neighbours in the byte stay, and the mask cuts an
  // index too wide for the depth.
  byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | ((index & mask) << shift));
}

}  // namespace

inspect::RgbPicture Shrink(const inspect::RgbPicture& picture, int factor) {
  if (factor == 1) return picture;
  inspect::RgbPicture shrunk;
  shrunk.width = Shrunk(picture.width, factor);
  shrunk.height = Shrunk(picture.height, factor);
  shrunk.pixels.reserve(static_cast<std::size_t>(shrunk.width) *
                        static_cast<std::size_t>(shrunk.height));
  for (int y = 0; y < picture.height; y += factor) {
    for (int x = 0; x < picture.width; x += factor) {
      shrunk.pixels.push_back(
          picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                         static_cast<std::size_t>(x)]);
    }
  }
  return shrunk;
}

inspect::IndexedPicture Shrink(const inspect::IndexedPicture& picture, int factor) {
  if (factor == 1) return picture;
  inspect::IndexedPicture shrunk;
  shrunk.width = Shrunk(picture.width, factor);
  shrunk.height = Shrunk(picture.height, factor);
  shrunk.bits_per_pixel = picture.bits_per_pixel;
  shrunk.palette = picture.palette;
  const int bits = picture.bits_per_pixel;
  const std::size_t from_bytes = RowBytes(picture.width, bits);
  const std::size_t to_bytes = RowBytes(shrunk.width, bits);
  // Rows start zeroed because SetIndex keeps the bits it does not set, and padding bits at each
  // row's end stay 0.
  shrunk.rows.assign(to_bytes * static_cast<std::size_t>(shrunk.height), 0);
  for (int y = 0; y < shrunk.height; ++y) {
    const std::uint8_t* from =
        picture.rows.data() + static_cast<std::size_t>(y * factor) * from_bytes;
    std::uint8_t* to = shrunk.rows.data() + static_cast<std::size_t>(y) * to_bytes;
    for (int x = 0; x < shrunk.width; ++x) SetIndex(to, x, bits, IndexAt(from, x * factor, bits));
  }
  return shrunk;
}

gif::Frame PageFrame(const inspect::IndexedPicture& page) {
  gif::Frame frame;
  frame.palette = page.palette;
  frame.pixels.reserve(static_cast<std::size_t>(page.width) *
                       static_cast<std::size_t>(page.height));
  // Stepping by RowBytes skips the padding bits at the end of each packed row.
  const std::size_t row_bytes = RowBytes(page.width, page.bits_per_pixel);
  for (int y = 0; y < page.height; ++y) {
    const std::uint8_t* row = page.rows.data() + static_cast<std::size_t>(y) * row_bytes;
    for (int x = 0; x < page.width; ++x) {
      frame.pixels.push_back(IndexAt(row, x, page.bits_per_pixel));
    }
  }
  return frame;
}

}  // namespace tavlo::snapshot
