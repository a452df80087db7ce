/*
 * Applies a raster operation, already reduced to a PixelMix, to pixels x0 to x1 - 1 of one row of
 * raw pixel bytes. SpanMixerFor picks a kernel by depth. At 8 and 32 bits it picks a plain store
 * when keep is 0, because the result is then flip whatever the old pixel was. Packed 1- and 4-bit
 * rows always mix, and bits outside the span are left as they were.
 */
#include "platform/drawing/raster_op_kernels.h"

#include <cstddef>
#include <cstring>

namespace tavlo::platform::kernels {

namespace {

// A 32-bit word that may alias the bytes of a surface's rows.
using AliasedWord = std::uint32_t __attribute__((may_alias));

void Store8(std::uint8_t* row, int x0, int x1, PixelMix mix) {
  std::memset(row + x0, static_cast<int>(mix.flip & 0xFF), static_cast<std::size_t>(x1 - x0));
}

void Mix8(std::uint8_t* row, int x0, int x1, PixelMix mix) {
  const auto keep = static_cast<std::uint8_t>(mix.keep);
  const auto flip = static_cast<std::uint8_t>(mix.flip);
  for (int x = x0; x < x1; ++x) row[x] = static_cast<std::uint8_t>((row[x] & keep) ^ flip);
}

void Store32(std::uint8_t* row, int x0, int x1, PixelMix mix) {
  // Rows are 32-bit aligned, so word x of the row is pixel x.
  AliasedWord* words = reinterpret_cast<AliasedWord*>(row);
  for (int x = x0; x < x1; ++x) words[x] = mix.flip;
}

void Mix32(std::uint8_t* row, int x0, int x1, PixelMix mix) {
  AliasedWord* words = reinterpret_cast<AliasedWord*>(row);
  for (int x = x0; x < x1; ++x) words[x] = (words[x] & mix.keep) ^ mix.flip;
}

// Packed pixels: pixel 0 in the high bits of byte 0. The masks repeat across the byte, so whole
// bytes mix at once and the partial bytes at the ends mix under a bit mask.
template <int kBits>
void MixPacked(std::uint8_t* row, int x0, int x1, PixelMix mix) {
  // Copies a pixel's masks into every pixel slot of a byte: a 1-bit mask of 1 becomes 0xFF, and a
  // 4-bit mask of 0xA becomes 0xAA.
  constexpr unsigned kRepeat = kBits == 1 ? 0xFFu : 0x11u;
  const auto keep = static_cast<std::uint8_t>((mix.keep & ((1u << kBits) - 1)) * kRepeat);
  const auto flip = static_cast<std::uint8_t>((mix.flip & ((1u << kBits) - 1)) * kRepeat);
  const std::size_t start_bit = static_cast<std::size_t>(x0) * kBits;
  const std::size_t end_bit = static_cast<std::size_t>(x1) * kBits;
  const std::size_t first = start_bit >> 3;
  const std::size_t last = (end_bit - 1) >> 3;
  auto mix_byte = [&](std::size_t i, unsigned bits) {
    const auto mixed = static_cast<std::uint8_t>((row[i] & keep) ^ flip);
    row[i] = static_cast<std::uint8_t>((row[i] & ~bits) | (mixed & bits));
  };
  // These are the bits of the first and last byte that lie inside the span. For example, at 1 bit
  // with x0 = 3 and x1 = 10, the span covers bytes 0 and 1 with masks 0x1F and 0xC0.
  const unsigned first_bits = 0xFFu >> (start_bit & 7);
  const unsigned last_bits = (end_bit & 7) ? (0xFFu << (8 - (end_bit & 7))) & 0xFFu : 0xFFu;
  // A span inside one byte must take both masks at once, or pixels past x1 would change.
  if (first == last) {
    mix_byte(first, first_bits & last_bits);
    return;
  }
  mix_byte(first, first_bits);
  for (std::size_t i = first + 1; i < last; ++i) {
    row[i] = static_cast<std::uint8_t>((row[i] & keep) ^ flip);
  }
  mix_byte(last, last_bits);
}

}  // namespace

SpanMixer SpanMixerFor(int bits_per_pixel, PixelMix mix) {
  const bool store = mix.keep == 0;
  switch (bits_per_pixel) {
    case 1:
      return MixPacked<1>;
    case 4:
      return MixPacked<4>;
    case 8:
      return store ? Store8 : Mix8;
    default:
      return store ? Store32 : Mix32;
  }
}

}  // namespace tavlo::platform::kernels
