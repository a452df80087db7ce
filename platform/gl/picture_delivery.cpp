// Rendered pictures onto 32-bit and paletted surfaces.
#include "platform/gl/picture_delivery.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tavlo::platform {
namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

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
  const auto per_byte = static_cast<std::size_t>(8 / bits_per_pixel);
  const std::size_t bytes = (width + per_byte - 1) / per_byte;
  for (std::size_t i = 0; i < bytes; ++i) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < per_byte; ++k) {
      const std::size_t x = i * per_byte + k;
      const unsigned index = x < width ? indices[x] : 0u;
      byte |= index << (8 - static_cast<std::size_t>(bits_per_pixel) * (k + 1));
    }
    row[i] = static_cast<std::uint8_t>(byte);
  }
}

void DeliverIndices(const RenderBuffer& buffer, Surface& target, NearestEntryFinder& finder) {
  finder.UseTable(target.color_table());
  const int height = buffer.height();
  const auto width = static_cast<std::size_t>(buffer.width());
  std::vector<std::uint8_t> indices(width);
  for (int r = 0; r < height; ++r) {
    const std::uint32_t* source = buffer.RowFromBottom(r);
    // Runs of one colour are the common case of a rendered picture: one search for each run.
    std::uint32_t last_word = source[0] & kRgbMask;
    std::uint8_t last_index = finder.Nearest(last_word);
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint32_t word = source[x] & kRgbMask;
      if (word != last_word) {
        last_word = word;
        last_index = finder.Nearest(word);
      }
      indices[x] = last_index;
    }
    PackRow(indices.data(), width, target.bits_per_pixel(), target.Row(height - 1 - r));
  }
}

// Squared distance from `value` to the nearest and to the farthest of low..low + span - 1.
struct Reach {
  std::int32_t nearest;
  std::int32_t farthest;
};
Reach ReachOf(std::int32_t value, std::int32_t low, std::int32_t span) {
  const std::int32_t high = low + span - 1;
  const std::int32_t near = value < low ? low - value : (value > high ? value - high : 0);
  const std::int32_t far = std::max(value - low, high - value);
  return Reach{near * near, far * far};
}

}  // namespace

void NearestEntryFinder::UseTable(std::span<const ColorTableEntry> table) {
  const std::size_t size = std::min<std::size_t>(table.size(), 256);
  if (!candidate_count_.empty() && size == table_.size() &&
      std::equal(table_.begin(), table_.end(), table.begin())) {
    return;
  }
  table_.assign(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(size));
  first_candidate_.assign(kBlocks, 0);
  candidate_count_.assign(kBlocks, 0);
  candidates_.clear();
}

std::uint8_t NearestEntryFinder::Nearest(std::uint32_t word) {
  if (table_.empty()) return 0;
  const auto red = static_cast<std::int32_t>((word >> 16) & 0xFF);
  const auto green = static_cast<std::int32_t>((word >> 8) & 0xFF);
  const auto blue = static_cast<std::int32_t>(word & 0xFF);
  constexpr int kShift = kBlockBits;
  constexpr int kSide = 8 - kBlockBits;
  const std::size_t block = static_cast<std::size_t>(red >> kShift) << (2 * kSide) |
                            static_cast<std::size_t>(green >> kShift) << kSide |
                            static_cast<std::size_t>(blue >> kShift);
  if (candidate_count_[block] == 0) FindCandidates(block);

  const std::uint8_t* candidate = candidates_.data() + first_candidate_[block];
  const std::uint8_t* const end = candidate + candidate_count_[block];
  std::uint8_t best = *candidate;
  std::int32_t best_distance = std::numeric_limits<std::int32_t>::max();
  // Candidates in rising index order: only a strictly nearer one replaces the best.
  for (; candidate != end; ++candidate) {
    const ColorTableEntry& entry = table_[*candidate];
    const std::int32_t dr = entry.red - red;
    const std::int32_t dg = entry.green - green;
    const std::int32_t db = entry.blue - blue;
    const std::int32_t distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = *candidate;
    }
  }
  return best;
}

// An entry can be nearest to some colour of the block only if its distance to the block is at
// most the least, over all entries, of the distance to the block's farthest corner: any other
// entry is strictly farther from every colour of the block than the entry that has that least
// distance, so leaving it out changes no answer, ties included.
void NearestEntryFinder::FindCandidates(std::size_t block) {
  constexpr int kSide = 8 - kBlockBits;
  constexpr std::int32_t kSpan = 1 << kBlockBits;
  const auto low_red = static_cast<std::int32_t>(block >> (2 * kSide)) << kBlockBits;
  const auto low_green =
      static_cast<std::int32_t>((block >> kSide) & ((std::size_t{1} << kSide) - 1)) << kBlockBits;
  const auto low_blue = static_cast<std::int32_t>(block & ((std::size_t{1} << kSide) - 1))
                        << kBlockBits;

  std::int32_t nearest[256];
  std::int32_t bound = std::numeric_limits<std::int32_t>::max();
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const Reach r = ReachOf(table_[i].red, low_red, kSpan);
    const Reach g = ReachOf(table_[i].green, low_green, kSpan);
    const Reach b = ReachOf(table_[i].blue, low_blue, kSpan);
    nearest[i] = r.nearest + g.nearest + b.nearest;
    bound = std::min(bound, r.farthest + g.farthest + b.farthest);
  }
  first_candidate_[block] = static_cast<std::uint32_t>(candidates_.size());
  for (std::size_t i = 0; i < table_.size(); ++i) {
    if (nearest[i] <= bound) candidates_.push_back(static_cast<std::uint8_t>(i));
  }
  candidate_count_[block] =
      static_cast<std::uint16_t>(candidates_.size() - first_candidate_[block]);
}

void DeliverPicture(const RenderBuffer& buffer, Surface& target, NearestEntryFinder& finder) {
  if (buffer.width() != target.width() || buffer.height() != target.height()) return;
  if (target.bits_per_pixel() == 32) {
    DeliverRgb(buffer, target);
  } else {
    DeliverIndices(buffer, target, finder);
  }
}

}  // namespace tavlo::platform
