#pragma once

// RGB pictures as GIF frames: palettes of at most 256 colours.

#include <cstdint>
#include <span>

#include "tools/gif/gif.h"

namespace tavlo::gif {

// The most colours a frame's palette holds.
inline constexpr std::size_t kMaxColours = 256;

// The frame of an RGB picture (pixels 0x00RRGGBB): its own colours, in increasing order, when
// there are at most kMaxColours of them. Otherwise median cut: the colours are split into
// kMaxColours boxes, each pixel taking the average colour of its box.
Frame IndexColours(std::span<const std::uint32_t> rgb);

// Moves `frames` onto one palette, the colours of them all in increasing order, when together
// they hold at most kMaxColours colours; each pixel keeps its colour. False, with the frames
// left as they were, when they hold more.
bool SharePalette(std::span<Frame> frames);

}  // namespace tavlo::gif
