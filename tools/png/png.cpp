#include "tools/png/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace tavlo::png {

namespace {

// A picture in the shape libpng takes it: rows of packed samples, and a palette or none. Only
// plain values, so that a longjmp out of libpng skips no destructor.
struct Layout {
  int width;
  int height;
  int bit_depth;
  int color_type;
  const std::uint8_t* rows;
  std::size_t row_bytes;
  const png_color* palette;  // null for RGB
  int palette_size;
};

// libpng reports an error by calling this and expects it not to return: back to the setjmp in
// Encode, silently (the callers report failures their own way).
[[noreturn]] void OnError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void OnWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Every libpng call that can fail; it leaves by longjmp on an error.
void WriteImage(png_structp png, png_infop info, const Layout& layout) {
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
               static_cast<png_uint_32>(layout.height), layout.bit_depth, layout.color_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout.palette != nullptr) png_set_PLTE(png, info, layout.palette, layout.palette_size);
  // The pictures go into the repository's gallery: the smallest file is worth the time.
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < layout.height; ++y) {
    png_write_row(png, layout.rows + static_cast<std::size_t>(y) * layout.row_bytes);
  }
  png_write_end(png, nullptr);
}

// Writes the whole PNG stream to `file`. The setjmp lives here, above libpng's frames and
// WriteImage, none of which owns anything with a destructor; `png` and `info` are not changed
// between the setjmp and a longjmp, so they keep their values.
bool Encode(std::FILE* file, const Layout& layout) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &OnError, &OnWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  WriteImage(png, info, layout);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WriteFile(const std::string& path, const Layout& layout) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file) return false;
  const bool encoded = Encode(file.get(), layout);
  // A failed write leaves the error flag; a full disk can show up only at the close.
  const bool clean = std::ferror(file.get()) == 0;
  const bool closed = std::fclose(file.release()) == 0;
  if (encoded && clean && closed) return true;
  // What was written is not a picture. A device such as /dev/full is no file to remove.
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
  return false;
}

bool ValidSize(int width, int height) {
  return width > 0 && height > 0 && width <= (1 << 24) && height <= (1 << 24);
}

}  // namespace

bool WriteRgb(const std::string& path, int width, int height, std::span<const std::uint32_t> rgb) {
  if (!ValidSize(width, height) ||
      rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  std::vector<std::uint8_t> samples;
  samples.reserve(rgb.size() * 3);
  for (const std::uint32_t pixel : rgb) {
    samples.insert(samples.end(),
                   {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                    static_cast<std::uint8_t>(pixel)});
  }
  return WriteFile(path, Layout{width, height, 8, PNG_COLOR_TYPE_RGB, samples.data(),
                                static_cast<std::size_t>(width) * 3, nullptr, 0});
}

bool WriteIndexed(const std::string& path, int width, int height, int bit_depth,
                  std::span<const std::uint8_t> rows, std::span<const std::uint32_t> palette) {
  if (!ValidSize(width, height) ||
      (bit_depth != 1 && bit_depth != 2 && bit_depth != 4 && bit_depth != 8) || palette.empty() ||
      palette.size() > (std::size_t{1} << bit_depth)) {
    return false;
  }
  const std::size_t row_bytes = (static_cast<std::size_t>(width) * bit_depth + 7) / 8;
  if (rows.size() != row_bytes * static_cast<std::size_t>(height)) return false;
  std::vector<png_color> entries;
  entries.reserve(palette.size());
  for (const std::uint32_t entry : palette) {
    entries.push_back(png_color{static_cast<png_byte>(entry >> 16),
                                static_cast<png_byte>(entry >> 8), static_cast<png_byte>(entry)});
  }
  return WriteFile(path, Layout{width, height, bit_depth, PNG_COLOR_TYPE_PALETTE, rows.data(),
                                row_bytes, entries.data(), static_cast<int>(entries.size())});
}

}  // namespace tavlo::png
