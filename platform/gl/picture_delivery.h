#pragma once

// Putting a rendered picture onto a surface of another depth.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/color.h"
#include "platform/drawing/surface.h"
#include "platform/gl/render_buffer.h"

namespace tavlo::platform {

// Finds the colour-table entry nearest to a colour: least squared distance in RGB, the lowest
// index on a tie (as NearestIndex in platform/palette.h). It splits the colour cube into blocks
// of 8 by 8 by 8 colours and remembers for each block it meets the few entries that can be
// nearest to any colour in it, so that most colours are compared with a handful of entries.
class NearestEntryFinder {
 public:
  // Makes `table` (at most 256 entries) the one Nearest answers for; forgets the blocks when the
  // table differs from the last one.
  void UseTable(std::span<const ColorTableEntry> table);
  // The entry nearest to the pixel word 0x??RRGGBB; 0 for an empty table.
  std::uint8_t Nearest(std::uint32_t word);

 private:
  static constexpr int kBlockBits = 3;
  static constexpr std::size_t kBlocks = std::size_t{1} << (3 * (8 - kBlockBits));

  void FindCandidates(std::size_t block);

  std::vector<ColorTableEntry> table_;
  // For each block, where its candidates start in candidates_ and how many there are; a count of
  // 0 marks a block not yet met (every block has at least one candidate).
  std::vector<std::uint32_t> first_candidate_;
  std::vector<std::uint16_t> candidate_count_;
  std::vector<std::uint8_t> candidates_;
};

// Puts the picture of `buffer` onto `target`, which has the same size: on a 32-bit surface as
// its RGB words, on a paletted one as the index of the nearest colour-table entry of each
// pixel. The alpha channel is dropped. Does nothing when the sizes differ.
void DeliverPicture(const RenderBuffer& buffer, Surface& target, NearestEntryFinder& finder);

}  // namespace tavlo::platform
