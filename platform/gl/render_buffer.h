#pragma once

// The buffer of its own that a rendering context renders into, and how its owner learns that the
// renderer has written it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavlo::platform {

// Width by height 32-bit pixels in the renderer's layout: the bottom row first, each pixel the
// bytes blue, green, red, alpha (a little-endian 0xAARRGGBB word). The renderer rewrites the
// whole buffer, every byte, when it is flushed after drawing, and at no other time.
//
// Whether that has happened is told by a mark: a fresh random value in the first 16 bytes
// (fewer for a buffer of under four pixels). A rewrite replaces it with picture bytes, which
// equal a value drawn after the picture was made with a chance of 2^-128, so a rewrite is missed
// practically never, and a look costs one 16-byte comparison.
class RenderBuffer {
 public:
  // Null when the size is not positive or the pixels do not fit in memory.
  static std::unique_ptr<RenderBuffer> Create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  void* data() { return pixels_.data(); }
  // Row r counted from the bottom, 0 <= r < height.
  const std::uint32_t* RowFromBottom(int r) const {
    return pixels_.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_);
  }

  // Puts a fresh mark in place.
  void Arm();
  // True when the renderer has rewritten the buffer since the last Arm.
  bool Rewritten() const;

 private:
  RenderBuffer(int width, int height);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::size_t mark_size_;
  std::array<std::uint8_t, 16> mark_{};
};

}  // namespace tavlo::platform
