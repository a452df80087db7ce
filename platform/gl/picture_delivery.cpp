// Rendered pictures onto 32-bit and paletted surfaces.
#include "platform/gl/picture_delivery.h"

#include <algorithm>
#include <cstring>

namespace tavlo::platform {
namespace {

// Large enough that a shaded picture of a full window rarely evicts a colour it meets again.
constexpr std::size_t kMemoSlots = std::size_t{1} << 18;
constexpr std::uint32_t kKeyPresent = 1u << 24;
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;
// Lanes of the widest vector unit worth padding for.
constexpr std::size_t kLanes = 8;
// Beyond any squared distance of two colours.
constexpr std::int32_t kFar = 3 * 255 * 255 + 1;

std::size_t SlotOf(std::uint32_t rgb) {
  return static_cast<std::size_t>((rgb * 0x9E3779B1u) >> 14) & (kMemoSlots - 1);
}

void DeliverRgb(const RenderBuffer& buffer, Surface& target) {
  const int height = buffer.height();
  const auto width = static_cast<std::size_t>(buffer.width());
  for (int r = 0; r < height; ++r) {
    const std::uint32_t* source = buffer.RowFromBottom(r);
    auto* row = reinterpret_cast<std::uint32_t*>(target.Row(height - 1 - r));
    for (std::size_t x = 0; x < width; ++x) row[x] = source[x] & kRgbMask;
  }
}

// One row of indices, packed as the surface's depth packs them: the leftmost pixel in the
// highest bits of its byte.
void PackRow(const std::uint8_t* indices, std::size_t width, int bits_per_pixel,
             std::uint8_t* row) {
  if (bits_per_pixel == 8) {
    std::memcpy(row, indices, width);
    return;
  }
  const int per_byte = 8 / bits_per_pixel;
  const std::size_t bytes = (width + static_cast<std::size_t>(per_byte) - 1) / per_byte;
  for (std::size_t i = 0; i < bytes; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < per_byte; ++k) {
      const std::size_t x = i * static_cast<std::size_t>(per_byte) + static_cast<std::size_t>(k);
      const unsigned index = x < width ? indices[x] : 0u;
      byte |= index << (8 - bits_per_pixel * (k + 1));
    }
    row[i] = static_cast<std::uint8_t>(byte);
  }
}

void DeliverIndices(const RenderBuffer& buffer, Surface& target, NearestEntryMemo& memo) {
  memo.UseTable(target.color_table());
  const int height = buffer.height();
  const auto width = static_cast<std::size_t>(buffer.width());
  std::vector<std::uint8_t> indices(width);
  for (int r = 0; r < height; ++r) {
    const std::uint32_t* source = buffer.RowFromBottom(r);
    // Runs of one colour are the common case of a rendered picture: one look for each run.
    std::uint32_t last_word = ~source[0];
    std::uint8_t last_index = 0;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t word = source[x] & kRgbMask;
      if (word != last_word) {
        last_word = word;
        last_index = memo.Nearest(word);
      }
      indices[x] = last_index;
    }
    PackRow(indices.data(), width, target.bits_per_pixel(), target.Row(height - 1 - r));
  }
}

}  // namespace

void NearestEntryMemo::UseTable(std::span<const ColorTableEntry> table) {
  const std::size_t size = std::min<std::size_t>(table.size(), red_.size());
  if (!keys_.empty() && size == table_.size() &&
      std::equal(table_.begin(), table_.end(), table.begin())) {
    return;
  }
  table_.assign(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(size));
  padded_size_ = (size + kLanes - 1) / kLanes * kLanes;
  for (std::size_t i = 0; i < red_.size(); ++i) {
    // Padding lanes sit far from every colour, so that they never win.
    red_[i] = i < size ? table_[i].red : 4096;
    green_[i] = i < size ? table_[i].green : 4096;
    blue_[i] = i < size ? table_[i].blue : 4096;
  }
  keys_.assign(kMemoSlots, 0);
  indices_.assign(kMemoSlots, 0);
}

std::uint8_t NearestEntryMemo::Nearest(std::uint32_t word) {
  const std::uint32_t rgb = word & kRgbMask;
  const std::size_t slot = SlotOf(rgb);
  if (keys_[slot] == (rgb | kKeyPresent)) return indices_[slot];
  const std::uint8_t index = Search(rgb);
  keys_[slot] = rgb | kKeyPresent;
  indices_[slot] = index;
  return index;
}

std::uint8_t NearestEntryMemo::Search(std::uint32_t rgb) const {
  if (table_.empty()) return 0;
  const auto red = static_cast<std::int32_t>((rgb >> 16) & 0xFF);
  const auto green = static_cast<std::int32_t>((rgb >> 8) & 0xFF);
  const auto blue = static_cast<std::int32_t>(rgb & 0xFF);
  // Two passes: the least distance, then the first entry at it; both vectorise.
  std::array<std::int32_t, 256> distance;
  std::int32_t least = kFar;
  for (std::size_t i = 0; i < padded_size_; ++i) {
    const std::int32_t dr = red_[i] - red;
    const std::int32_t dg = green_[i] - green;
    const std::int32_t db = blue_[i] - blue;
    distance[i] = dr * dr + dg * dg + db * db;
    least = std::min(least, distance[i]);
  }
  std::size_t i = 0;
  while (distance[i] != least) ++i;
  return static_cast<std::uint8_t>(i);
}

void DeliverPicture(const RenderBuffer& buffer, Surface& target, NearestEntryMemo& memo) {
  if (buffer.width() != target.width() || buffer.height() != target.height()) return;
  if (target.bits_per_pixel() == 32) {
    DeliverRgb(buffer, target);
  } else {
    DeliverIndices(buffer, target, memo);
  }
}

}  // namespace tavlo::platform
