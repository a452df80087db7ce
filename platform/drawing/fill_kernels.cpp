/*
 * Fills rectangles on packed 1- and 4-bit surfaces and, at any depth, from an 8 by 8 tile, and
 * builds those tiles. ByteSpanOf turns a pixel span into its first and last byte with edge masks;
 * FillSolidPacked and FillTile merge the partial end bytes through Blend and write the whole bytes
 * between. EncodeTile lays each tile row out as bits_per_pixel bytes plus a paint mask, HatchRows
 * gives paint rows for hatches, and FillTile picks tile bytes by the row's byte offset within the
 * period.
 */
#include "platform/drawing/fill_kernels.h"

#include <cstring>

namespace tavlo::platform::kernels {

namespace {

// The bytes that a span of pixels covers in a row, and which bits of the first and last of them
// belong to it; pixel 0 sits in the high bits of byte 0.
struct ByteSpan {
  std::size_t first;
  std::size_t last;
  std::uint8_t first_mask;
  std::uint8_t last_mask;
};

// Needs right > left, or end_bit - 1 wraps. For example left 3, right 10 at 4 bits: bits 12 to 40
// give first 1, last 4, first_mask 0x0F (pixel 3 is the low nibble of byte 1) and last_mask 0xFF,
// since the span ends on a byte boundary.
ByteSpan ByteSpanOf(int left, int right, int bits_per_pixel) {
  const std::size_t start_bit = static_cast<std::size_t>(left) * bits_per_pixel;
  const std::size_t end_bit = static_cast<std::size_t>(right) * bits_per_pixel;
  const unsigned end_rest = end_bit & 7;
  return ByteSpan{start_bit >> 3, (end_bit - 1) >> 3,
                  static_cast<std::uint8_t>(0xFFu >> (start_bit & 7)),
                  static_cast<std::uint8_t>(end_rest ? 0xFFu << (8 - end_rest) : 0xFFu)};
}

// Bits outside mask keep the row's old value; bits inside take value's.
inline void Blend(std::uint8_t& byte, std::uint8_t value, std::uint8_t mask) {
  byte = static_cast<std::uint8_t>((byte & ~mask) | (value & mask));
}

}  // namespace

void FillSolidPacked(const Rows& rows, int left, int right, int bits_per_pixel,
                     std::uint32_t value) {
  // The value is repeated across a whole byte: at 4 bits 0xA becomes 0xAA, at 1 bit any odd value
  // becomes 0xFF.
  const std::uint8_t byte = bits_per_pixel == 1 ? ((value & 1) ? 0xFF : 0x00)
                                                : static_cast<std::uint8_t>((value & 0xF) * 0x11);
  const ByteSpan span = ByteSpanOf(left, right, bits_per_pixel);
  for (int i = 0; i < rows.count; ++i) {
    std::uint8_t* row = rows[i];
    // A span inside one byte needs both edge masks at once; the general path would also make last
    // - first - 1 wrap.
    if (span.first == span.last) {
      Blend(row[span.first], byte, span.first_mask & span.last_mask);
      continue;
    }
    Blend(row[span.first], byte, span.first_mask);
    std::memset(row + span.first + 1, byte, span.last - span.first - 1);
    Blend(row[span.last], byte, span.last_mask);
  }
}

void EncodeTile(int bits_per_pixel, const std::array<std::uint32_t, 64>& values,
                const std::array<std::uint8_t, 8>& paint_rows, Tile& tile) {
  tile.bits_per_pixel = bits_per_pixel;
  // Cleared first because the 1- and 4-bit cases OR their bits in.
  tile.bytes.fill(0);
  tile.mask.fill(0);
  tile.masked = false;
  for (int r = 0; r < 8; ++r) {
    std::uint8_t* bytes = tile.bytes.data() + r * 32;
    std::uint8_t* mask = tile.mask.data() + r * 32;
    // One row that leaves any pixel unpainted makes the whole tile take the slower masked path in
    // FillTile.
    if (paint_rows[static_cast<std::size_t>(r)] != 0xFF) tile.masked = true;
    for (int c = 0; c < 8; ++c) {
      const std::uint32_t v = values[static_cast<std::size_t>(r * 8 + c)];
      const bool painted = (paint_rows[static_cast<std::size_t>(r)] >> (7 - c)) & 1;
      const std::uint8_t m = painted ? 0xFF : 0x00;
      switch (bits_per_pixel) {
        case 1: {
          const auto bit = static_cast<std::uint8_t>(0x80u >> c);
          if (v & 1) bytes[0] |= bit;
          mask[0] |= bit & m;
          break;
        }
        case 4: {
          // Even columns take the high nibble, matching pixel 0 in the high bits of its byte.
          const int shift = (c & 1) ? 0 : 4;
          bytes[c >> 1] |= static_cast<std::uint8_t>((v & 0xF) << shift);
          mask[c >> 1] |= static_cast<std::uint8_t>((0xFu << shift) & m);
          break;
        }
        case 8:
          bytes[c] = static_cast<std::uint8_t>(v);
          mask[c] = m;
          break;
        // Any other depth is stored as four bytes a pixel, low byte of the value first.
        default:
          for (int k = 0; k < 4; ++k) {
            bytes[c * 4 + k] = static_cast<std::uint8_t>(v >> (8 * k));
            mask[c * 4 + k] = m;
          }
          break;
      }
    }
  }
}

std::array<std::uint8_t, 8> HatchRows(HatchStyle hatch) {
  std::array<std::uint8_t, 8> rows{};
  const bool horizontal = hatch == HatchStyle::kHorizontal || hatch == HatchStyle::kCross;
  const bool vertical = hatch == HatchStyle::kVertical || hatch == HatchStyle::kCross;
  const bool rising = hatch == HatchStyle::kRisingDiagonal || hatch == HatchStyle::kDiagonalCross;
  const bool falling = hatch == HatchStyle::kFallingDiagonal || hatch == HatchStyle::kDiagonalCross;
  for (int y = 0; y < 8; ++y) {
    unsigned bits = 0;
    if (horizontal && y == 0) bits |= 0xFF;
    if (vertical) bits |= 0x80;            // x % 8 == 0
    // For y = 0 this is 0x01, column 7, so the line rises to the right as y grows.
    if (rising) bits |= 0x80u >> (7 - y);  // (x + y) % 8 == 7
    if (falling) bits |= 0x80u >> y;       // (x - y) % 8 == 0
    rows[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(bits);
  }
  return rows;
}

void FillTile(const Rows& rows, int left, int right, int top, const Tile& tile) {
  const int bpp = tile.bits_per_pixel;
  // Since the tile aligns to the surface origin, byte b of a row maps to tile byte b & (bpp - 1);
  // at 4 bits, byte 5 reads tile byte 1.
  const std::size_t period_mask = static_cast<std::size_t>(bpp) - 1;  // bpp bytes per 8 pixels
  const ByteSpan span = ByteSpanOf(left, right, bpp);
  const std::size_t f = span.first & period_mask;
  const std::size_t l = span.last & period_mask;
  for (int i = 0; i < rows.count; ++i) {
    std::uint8_t* row = rows[i];
    // The tile row follows the surface row, so fills that start on different rows still line up.
    const std::size_t tile_row = static_cast<std::size_t>((top + i) & 7) * 32;
    const std::uint8_t* bytes = tile.bytes.data() + tile_row;
    const std::uint8_t* mask = tile.mask.data() + tile_row;
    if (span.first == span.last) {
      Blend(row[span.first], bytes[f], mask[f] & span.first_mask & span.last_mask);
      continue;
    }
    Blend(row[span.first], bytes[f], mask[f] & span.first_mask);
    if (tile.masked) {
      for (std::size_t b = span.first + 1; b < span.last; ++b) {
        Blend(row[b], bytes[b & period_mask], mask[b & period_mask]);
      }
    } else {
      // An unmasked tile paints every bit, so whole bytes are copied without blending.
      for (std::size_t b = span.first + 1; b < span.last; ++b) row[b] = bytes[b & period_mask];
    }
    Blend(row[span.last], bytes[l], mask[l] & span.last_mask);
  }
}

}  // namespace tavlo::platform::kernels
