#pragma once

// The nearest entry of a colour table, found by a full search: the tests' own answer to what the
// library's finder and its delivery of pictures to paletted pages must give.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/drawing/surface.h"

namespace tavlo::testing {

// The first entry of `table` at the least squared distance from the RGB word `word`.
inline std::uint32_t FirstNearestEntry(const std::vector<platform::ColorTableEntry>& table,
                                       std::uint32_t word) {
  std::uint32_t best = 0;
  long best_distance = -1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const long dr = long{table[i].red} - long(word >> 16 & 0xFF);
    const long dg = long{table[i].green} - long(word >> 8 & 0xFF);
    const long db = long{table[i].blue} - long(word & 0xFF);
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best_distance = distance;
      best = static_cast<std::uint32_t>(i);
    }
  }
  return best;
}

}  // namespace tavlo::testing
