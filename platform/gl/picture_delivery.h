#pragma once

// Putting a rendered picture onto a surface of another depth.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/color.h"
#include "platform/gl/render_buffer.h"
#include "platform/surface.h"

namespace tavlo::platform {

// Remembers which colour-table entry is nearest to the colours already met, for one colour
// table; cleared when it is asked about another table.
class NearestEntryMemo {
 public:
  // The index of the entry of `table` nearest to the pixel word 0x??RRGGBB: least squared
  // distance in RGB, the lowest index on a tie (as NearestIndex in platform/palette.h). 0 for an
  // empty table.
  std::uint8_t Nearest(std::uint32_t word);
  // Makes `table` (at most 256 entries) the one Nearest answers for.
  void UseTable(std::span<const ColorTableEntry> table);

 private:
  std::uint8_t Search(std::uint32_t rgb) const;

  std::vector<ColorTableEntry> table_;
  // The table's channels apart, padded to a whole number of lanes, for a search the compiler
  // can vectorise.
  std::array<std::int32_t, 256> red_{};
  std::array<std::int32_t, 256> green_{};
  std::array<std::int32_t, 256> blue_{};
  std::size_t padded_size_ = 0;
  // A direct-mapped memo: slot keys are the colour with bit 24 set, 0 for an empty slot.
  std::vector<std::uint32_t> keys_;
  std::vector<std::uint8_t> indices_;
};

// Puts the picture of `buffer` onto `target`, which has the same size: on a 32-bit surface as
// its RGB words, on a paletted one as the index of the nearest colour-table entry of each
// pixel. The alpha channel is dropped. Does nothing when the sizes differ.
void DeliverPicture(const RenderBuffer& buffer, Surface& target, NearestEntryMemo& memo);

}  // namespace tavlo::platform
