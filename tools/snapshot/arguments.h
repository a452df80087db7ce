#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tools/snapshot/effect_names.h"

namespace tavlo::snapshot {

// What the tool writes: one picture, or an animation of several.
enum class Format { kPng, kGif };

struct Arguments {
  const EffectName* effect = nullptr;
  long steps = 0;
  std::string out;
  Format format = Format::kPng;  // kGif when `out` ends in ".gif", in any case
  std::optional<int> page;       // a page, indexed, instead of the window
  // Replaces the tick count as the seed of the effects' random numbers (0 to 4294967295).
  std::optional<std::uint32_t> seed;
  int shrink = 1;  // keeps every shrink-th pixel of every shrink-th row
  // An animation's frames: the first after `steps` steps, each next one `every` steps later,
  // each shown for `delay` hundredths of a second.
  int frames = 1;
  long every = 1;
  int delay = 4;
};

// The largest step count accepted: more than a minute of any effect. An animation's last frame
// comes after at most this many steps too.
inline constexpr long kMaxSteps = 1'000'000;
// The most frames of an animation, which the tool holds in memory until it writes them.
inline constexpr int kMaxFrames = 500;

// EFFECT STEPS OUT.png, or EFFECT STEPS OUT.gif --frames K [--every M] [--delay CS], with
// [--page N] [--seed S] [--shrink F] for both; options anywhere, each at most once. Nothing for
// a wrong effect name, a number out of its range or not written in plain digits (STEPS 0 to
// kMaxSteps, page 0 to 3, seed 0 to 2^32 - 1, shrink 1 to kMaxShrink, frames 1 to kMaxFrames,
// every 1 to kMaxSteps, delay 0 to 65535), an animation option with a PNG or a GIF without
// --frames, a last frame past kMaxSteps, or missing or extra words.
std::optional<Arguments> ParseArguments(std::span<const char* const> words);

// The one usage line, with the known effect names.
std::string UsageLine();

}  // namespace tavlo::snapshot
