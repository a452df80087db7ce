#include "tools/gif/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace tavlo::gif {

namespace {

constexpr int kMaxSide = 65535;

struct MapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapFree>;

// Closing also frees; a file that failed part way is closed this way and then removed.
struct GifClose {
  void operator()(GifFileType* gif) const {
    int error = 0;
    EGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifClose>;

struct Rect {
  int left;
  int top;
  int width;
  int height;
};

int WriteToFile(GifFileType* gif, const GifByteType* data, int size) {
  auto* file = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(data, 1, static_cast<std::size_t>(size), file));
}

std::uint32_t ColourAt(const Frame& frame, std::size_t i) { return frame.palette[frame.pixels[i]]; }

// A GIF colour table holds a power of two entries, 2 to 256: the palette padded with black.
ColourMap MakeMap(std::span<const std::uint32_t> palette) {
  std::size_t count = 2;
  while (count < palette.size()) count *= 2;
  std::vector<GifColorType> colours(count, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = GifColorType{static_cast<GifByteType>(palette[i] >> 16),
                              static_cast<GifByteType>(palette[i] >> 8),
                              static_cast<GifByteType>(palette[i])};
  }
  return ColourMap(GifMakeMapObject(static_cast<int>(count), colours.data()));
}

bool ValidFrame(const Frame& frame, std::size_t pixel_count) {
  if (frame.pixels.size() != pixel_count || frame.palette.empty() || frame.palette.size() > 256) {
    return false;
  }
  const std::uint8_t highest = *std::max_element(frame.pixels.begin(), frame.pixels.end());
  return highest < frame.palette.size();
}

// The smallest rectangle that holds every pixel whose colour differs from the frame before; one
// pixel when none does, since a GIF image cannot be empty.
Rect ChangedRect(const Frame& previous, const Frame& frame, int width, int height) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const std::size_t i = row + static_cast<std::size_t>(x);
      if (ColourAt(previous, i) == ColourAt(frame, i)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return Rect{0, 0, 1, 1};
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

// An index below `table_size` that no changed pixel of `rect` uses, to stand for "as before" in
// the pixels that did not change: long runs of it compress well. -1 when every index is taken
// or nothing inside `rect` stayed as it was.
int SpareIndex(const Frame& previous, const Frame& frame, int width, Rect rect,
               std::size_t table_size) {
  std::array<bool, 256> used{};
  bool any_unchanged = false;
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x);
      if (ColourAt(previous, i) == ColourAt(frame, i)) {
        any_unchanged = true;
      } else {
        used[frame.pixels[i]] = true;
      }
    }
  }
  if (!any_unchanged) return -1;
  for (std::size_t index = 0; index < table_size; ++index) {
    if (!used[index]) return static_cast<int>(index);
  }
  return -1;
}

// The application extension that makes viewers loop the animation forever (a count of 0).
bool PutLoopForever(GifFileType* gif) {
  static constexpr char kApplication[] = "NETSCAPE2.0";
  static constexpr std::array<GifByteType, 3> kLoopCount{1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, static_cast<int>(kLoopCount.size()), kLoopCount.data()) ==
             GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

// Writes `frame` over the picture of `previous` (null for the first frame): only the rectangle
// that changed, left in place for the next frame to draw over, with the spare index where the
// picture stays as it was. `local` is the frame's own colour table, or null for the global one
// of `table_size` entries.
bool PutFrame(GifFileType* gif, const Frame* previous, const Frame& frame,
              const ColorMapObject* local, std::size_t table_size, int width, int height,
              int delay) {
  const Rect rect = previous != nullptr ? ChangedRect(*previous, frame, width, height)
                                        : Rect{0, 0, width, height};
  const int spare =
      previous != nullptr ? SpareIndex(*previous, frame, width, rect, table_size) : -1;

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = spare >= 0 ? spare : NO_TRANSPARENT_COLOR;
  std::array<GifByteType, 4> extension{};
  EGifGCBToExtension(&control, extension.data());
  // giflib 5.2 keeps a copy of the last image's own table and, given none for this image, drops
  // the copy without freeing it; freed here first, it cannot leak.
  if (local == nullptr && gif->Image.ColorMap != nullptr) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension.size()),
                       extension.data()) != GIF_OK ||
      EGifPutImageDesc(gif, rect.left, rect.top, rect.width, rect.height, false, local) != GIF_OK) {
    return false;
  }
  // giflib masks the line it is given in place, so it gets a copy.
  std::vector<GifPixelType> line(static_cast<std::size_t>(rect.width));
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    for (int x = rect.left; x < rect.left + rect.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x);
      const bool unchanged = spare >= 0 && ColourAt(*previous, i) == ColourAt(frame, i);
      line[static_cast<std::size_t>(x - rect.left)] =
          unchanged ? static_cast<GifPixelType>(spare) : frame.pixels[i];
    }
    if (EGifPutLine(gif, line.data(), rect.width) != GIF_OK) return false;
  }
  return true;
}

// The first frame's palette is the global colour table; a frame with another palette brings its
// own table.
bool Encode(std::FILE* file, int width, int height, std::span<const Frame> frames, int delay) {
  int error = 0;
  GifFile gif(EGifOpen(file, &WriteToFile, &error));
  const ColourMap global = MakeMap(frames.front().palette);
  if (!gif || !global) return false;
  // Delays, transparency and looping are GIF89a's.
  EGifSetGifVersion(gif.get(), true);
  if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, global.get()) != GIF_OK) return false;
  if (frames.size() > 1 && !PutLoopForever(gif.get())) return false;
  const Frame* previous = nullptr;
  for (const Frame& frame : frames) {
    ColourMap local;
    if (frame.palette != frames.front().palette) {
      local = MakeMap(frame.palette);
      if (!local) return false;
    }
    const auto table_size =
        static_cast<std::size_t>(local ? local->ColorCount : global->ColorCount);
    if (!PutFrame(gif.get(), previous, frame, local.get(), table_size, width, height, delay)) {
      return false;
    }
    previous = &frame;
  }
  // The close writes the trailer.
  return EGifCloseFile(gif.release(), &error) == GIF_OK;
}

}  // namespace

bool WriteAnimation(const std::string& path, int width, int height, std::span<const Frame> frames,
                    int delay) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || frames.empty() ||
      delay < 0 || delay > kMaxDelay) {
    return false;
  }
  const std::size_t pixel_count =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (const Frame& frame : frames) {
    if (!ValidFrame(frame, pixel_count)) return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file) return false;
  const bool encoded = Encode(file.get(), width, height, frames, delay);
  // A write the library did not check (giflib's trailer) leaves the error flag; a full disk can
  // show up only at the close.
  const bool clean = std::ferror(file.get()) == 0;
  const bool closed = std::fclose(file.release()) == 0;
  if (encoded && clean && closed) return true;
  // What was written is not a picture. A device such as /dev/full is no file to remove.
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
  return false;
}

}  // namespace tavlo::gif
