#include "tools/gif/colours.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace tavlo::gif {

namespace {

// A colour and how many pixels have it.
struct Tally {
  std::uint32_t colour;
  std::uint32_t count;
};

// A run of tallies that become one palette entry, and its widest channel (0 red, 1 green,
// 2 blue) with that channel's spread.
struct Box {
  std::size_t begin;
  std::size_t end;
  int channel;
  int spread;
};

int Channel(std::uint32_t colour, int channel) {
  return static_cast<int>((colour >> (16 - 8 * channel)) & 0xFF);
}

// The distinct colours of `rgb` in increasing order, with their counts.
std::vector<Tally> TallyColours(std::span<const std::uint32_t> rgb) {
  std::vector<std::uint32_t> sorted(rgb.begin(), rgb.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<Tally> tallies;
  for (const std::uint32_t colour : sorted) {
    if (!tallies.empty() && tallies.back().colour == colour) {
      ++tallies.back().count;
    } else {
      tallies.push_back(Tally{colour, 1});
    }
  }
  return tallies;
}

Box MakeBox(std::span<const Tally> tallies, std::size_t begin, std::size_t end) {
  Box box{begin, end, 0, -1};
  for (int channel = 0; channel < 3; ++channel) {
    int low = 255, high = 0;
    for (std::size_t i = begin; i < end; ++i) {
      low = std::min(low, Channel(tallies[i].colour, channel));
      high = std::max(high, Channel(tallies[i].colour, channel));
    }
    if (high - low > box.spread) {
      box.channel = channel;
      box.spread = high - low;
    }
  }
  return box;
}

// Splits the widest box along its widest channel where half its pixels lie on either side, until
// there are kMaxColours boxes or none holds two colours. Reorders `tallies` within boxes.
std::vector<Box> MedianCut(std::vector<Tally>& tallies) {
  std::vector<Box> boxes{MakeBox(tallies, 0, tallies.size())};
  while (boxes.size() < kMaxColours) {
    // Among boxes as wide, the one with more colours: splitting it leaves fewer colours apart.
    const auto widest =
        std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
          return a.spread != b.spread ? a.spread < b.spread : a.end - a.begin < b.end - b.begin;
        });
    // One colour per box: nothing left to split.
    if (widest->spread <= 0) break;
    const Box box = *widest;
    const auto first = tallies.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = tallies.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::sort(first, last, [&](const Tally& a, const Tally& b) {
      const int ca = Channel(a.colour, box.channel);
      const int cb = Channel(b.colour, box.channel);
      return ca != cb ? ca < cb : a.colour < b.colour;
    });
    std::uint64_t total = 0;
    for (auto it = first; it != last; ++it) total += it->count;
    std::size_t split = box.begin + 1;
    std::uint64_t below = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      below += tallies[i].count;
      if (2 * below >= total) {
        split = i + 1;
        break;
      }
    }
    split = std::clamp(split, box.begin + 1, box.end - 1);
    *widest = MakeBox(tallies, box.begin, split);
    boxes.push_back(MakeBox(tallies, split, box.end));
  }
  return boxes;
}

// The count-weighted average colour of a box, each channel rounded to nearest.
std::uint32_t AverageColour(std::span<const Tally> tallies, const Box& box) {
  std::array<std::uint64_t, 3> sums{};
  std::uint64_t total = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      sums[static_cast<std::size_t>(channel)] +=
          std::uint64_t{tallies[i].count} *
          static_cast<std::uint64_t>(Channel(tallies[i].colour, channel));
    }
    total += tallies[i].count;
  }
  std::uint32_t colour = 0;
  for (const std::uint64_t sum : sums) {
    colour = colour << 8 | static_cast<std::uint32_t>((sum + total / 2) / total);
  }
  return colour;
}

// Each pixel's index, looked up in `lookup` (pairs of colour and index, sorted by colour, holding
// every colour of `rgb`).
std::vector<std::uint8_t> IndexPixels(
    std::span<const std::uint32_t> rgb,
    std::span<const std::pair<std::uint32_t, std::uint8_t>> lookup) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(rgb.size());
  for (const std::uint32_t colour : rgb) {
    const auto found = std::lower_bound(lookup.begin(), lookup.end(), colour,
                                        [](const std::pair<std::uint32_t, std::uint8_t>& entry,
                                           std::uint32_t c) { return entry.first < c; });
    pixels.push_back(found->second);
  }
  return pixels;
}

}  // namespace

Frame IndexColours(std::span<const std::uint32_t> rgb) {
  std::vector<Tally> tallies = TallyColours(rgb);
  Frame frame;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> lookup;
  if (tallies.size() <= kMaxColours) {
    for (const Tally& tally : tallies) {
      lookup.emplace_back(tally.colour, static_cast<std::uint8_t>(frame.palette.size()));
      frame.palette.push_back(tally.colour);
    }
  } else {
    const std::vector<Box> boxes = MedianCut(tallies);
    for (const Box& box : boxes) {
      for (std::size_t i = box.begin; i < box.end; ++i) {
        lookup.emplace_back(tallies[i].colour, static_cast<std::uint8_t>(frame.palette.size()));
      }
      frame.palette.push_back(AverageColour(tallies, box));
    }
    std::sort(lookup.begin(), lookup.end());
  }
  frame.pixels = IndexPixels(rgb, lookup);
  return frame;
}

bool SharePalette(std::span<Frame> frames) {
  std::vector<std::uint32_t> colours;
  for (const Frame& frame : frames) {
    std::array<bool, 256> used{};
    for (const std::uint8_t index : frame.pixels) used[index] = true;
    for (std::size_t i = 0; i < frame.palette.size() && i < used.size(); ++i) {
      if (used[i]) colours.push_back(frame.palette[i]);
    }
  }
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  if (colours.size() > kMaxColours) return false;
  for (Frame& frame : frames) {
    std::array<std::uint8_t, 256> moved{};
    for (std::size_t i = 0; i < frame.palette.size() && i < moved.size(); ++i) {
      const auto at = std::lower_bound(colours.begin(), colours.end(), frame.palette[i]);
      // Entries no pixel uses may be missing from the shared palette; they are never looked up.
      if (at != colours.end() && *at == frame.palette[i]) {
        moved[i] = static_cast<std::uint8_t>(at - colours.begin());
      }
    }
    for (std::uint8_t& index : frame.pixels) index = moved[index];
    frame.palette = colours;
  }
  return true;
}

}  // namespace tavlo::gif
