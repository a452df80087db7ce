#pragma once

// An animated GIF writer for the tools, on giflib.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavlo::gif {

// One picture of an animation: palette indices and the colours they stand for.
struct Frame {
  std::vector<std::uint8_t> pixels;    // width * height indices, row by row from the top
  std::vector<std::uint32_t> palette;  // 1 to 256 entries as 0x00RRGGBB
};

// The longest delay a frame can have, in hundredths of a second.
inline constexpr int kMaxDelay = 65535;

// Writes `frames` as a GIF of width x height (1 to 65535 each) that shows each frame for
// `delay` hundredths of a second (0 to kMaxDelay) and, with more than one frame, loops forever.
// Every frame shows exactly its palette's colours. False, leaving no file, when there is no
// frame, a size or palette does not fit, an index lies past its palette or the file cannot be
// written.
bool WriteAnimation(const std::string& path, int width, int height, std::span<const Frame> frames,
                    int delay);

}  // namespace tavlo::gif
