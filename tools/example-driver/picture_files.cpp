/*
 * Turns the driver's inspected pictures into files. RGB pictures are written as PNG or binary PPM,
 * and a page's packed palette indices as a PGM of one byte a pixel. PageColors maps a page through
 * its palette into an RGB picture, and Shrink subsamples one. IndexAt unpacks the packed indices
 * for both the PGM writer and PageColors. Each writer returns false for an empty picture.
 */
#include "tools/example-driver/picture_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "tools/png/png.h"

namespace tavlo::driver {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes a binary PNM file: its header, then `bytes`.
bool WritePnm(const std::string& path, std::string_view magic, int width, int height,
              const std::vector<std::uint8_t>& bytes) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  std::fprintf(file.get(), "%.*s\n%d %d\n255\n", static_cast<int>(magic.size()), magic.data(),
               width, height);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // Closing here rather than in the deleter lets a failed close, such as buffered bytes that
  // cannot be flushed, count as a failed write.
  return std::fclose(file.release()) == 0 && written;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::uint8_t IndexAt(const inspect::IndexedPicture& page, int x, int y) {
  // Rows are padded to whole bytes: at 4 bits a pixel, a width of 5 takes (20 + 7) / 8 = 3 bytes.
  const std::size_t row_bytes =
      (static_cast<std::size_t>(page.width) * page.bits_per_pixel + 7) / 8;
  const std::size_t bit = static_cast<std::size_t>(x) * page.bits_per_pixel;
  const std::uint8_t byte = page.rows[static_cast<std::size_t>(y) * row_bytes + bit / 8];
  // Pixels are packed from the high bits down.
  const int shift = 8 - page.bits_per_pixel - static_cast<int>(bit % 8);
  return static_cast<std::uint8_t>((byte >> shift) & ((1u << page.bits_per_pixel) - 1));
}

}  // namespace

bool WriteRgbFile(const std::string& path, const inspect::RgbPicture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  if (EndsWith(path, ".png")) {
    return png::WriteRgb(path, picture.width, picture.height, picture.pixels);
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(picture.pixels.size() * 3);
  for (const std::uint32_t pixel : picture.pixels) {
    // Pixels are 0x00RRGGBB; the shifts and casts give red, green, then blue, the order PPM
    // stores.
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 16));
    bytes.push_back(static_cast<std::uint8_t>(pixel >> 8));
    bytes.push_back(static_cast<std::uint8_t>(pixel));
  }
  return WritePnm(path, "P6", picture.width, picture.height, bytes);
}

bool WriteIndexFile(const std::string& path, const inspect::IndexedPicture& page) {
  if (page.width <= 0 || page.height <= 0) return false;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height));
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) bytes.push_back(IndexAt(page, x, y));
  }
  return WritePnm(path, "P5", page.width, page.height, bytes);
}

inspect::RgbPicture PageColors(const inspect::IndexedPicture& page) {
  inspect::RgbPicture picture;
  if (page.width <= 0 || page.height <= 0) return picture;
  picture.width = page.width;
  picture.height = page.height;
  picture.pixels.reserve(static_cast<std::size_t>(page.width) *
                         static_cast<std::size_t>(page.height));
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const std::uint8_t index = IndexAt(page, x, y);
      // An index past the end of the colour table shows as black.
      picture.pixels.push_back(index < page.palette.size() ? page.palette[index] : 0);
    }
  }
  return picture;
}

inspect::RgbPicture Shrink(const inspect::RgbPicture& picture, int factor) {
  // A factor of 1 or less returns the picture unchanged.
  if (factor <= 1) return picture;
  inspect::RgbPicture shrunk;
  // Rounded up so a partial last block still yields a pixel: width 10 with factor 3 gives 4
  // columns, from x = 0, 3, 6 and 9.
  shrunk.width = (picture.width + factor - 1) / factor;
  shrunk.height = (picture.height + factor - 1) / factor;
  for (int y = 0; y < picture.height; y += factor) {
    for (int x = 0; x < picture.width; x += factor) {
      shrunk.pixels.push_back(picture.pixels[static_cast<std::size_t>(y) * picture.width + x]);
    }
  }
  return shrunk;
}

}  // namespace tavlo::driver
