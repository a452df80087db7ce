/*
 * Parses the command line by matching each word against kOptions, taking the next word as that
 * option's number and keeping every other word as positional. It then requires exactly an effect,
 * a step count and an output path, and picks the format from the path's suffix. Next it checks
 * which options that format allows. Last it fills Arguments, whose defaults stand for any option
 * not given.
 */
#include "tools/snapshot/arguments.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/gif/gif.h"
#include "tools/snapshot/effect_names.h"
#include "tools/snapshot/pictures.h"

namespace tavlo::snapshot {

namespace {

// An option that takes a whole number, its range, and whether only an animation takes it.
struct Option {
  std::string_view name;
  long low;
  long high;
  bool animation_only;
};

// This order is the order of the structured binding in ParseArguments, so adding or moving an
// entry means changing both.
constexpr std::array<Option, 6> kOptions{{
    {"--page", 0, 3, false},
    {"--seed", 0, 0xFFFFFFFFL, false},
    {"--shrink", 1, kMaxShrink, false},
    {"--frames", 1, kMaxFrames, true},
    {"--every", 1, kMaxSteps, true},
    {"--delay", 0, gif::kMaxDelay, true},
}};

// A whole decimal number from `low` to `high`, digits only (no sign, no spaces).
std::optional<long> WholeNumber(std::string_view text, long low, long high) {
  // from_chars would accept a leading minus sign, so the digits are checked first; an empty text
  // fails here too.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Too many digits for a long give result_out_of_range and so nothing; leading zeros pass, and
  // "007" is 7.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

bool EndsInGif(std::string_view path) {
  constexpr std::string_view kSuffix = ".gif";
  if (path.size() < kSuffix.size()) return false;
  const std::string_view tail = path.substr(path.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    const char c = tail[i];
    // Only ASCII capitals are folded, so "OUT.GIF" and "a.Gif" both give kGif, and a path of just
    // ".gif" counts too.
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kSuffix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<Arguments> ParseArguments(std::span<const char* const> words) {
  // The options' values, in the order of kOptions.
  std::array<std::optional<long>, kOptions.size()> values;
  std::vector<std::string_view> positional;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    std::size_t option = 0;
    while (option < kOptions.size() && kOptions[option].name != word) ++option;
    if (option == kOptions.size()) {
      positional.push_back(word);
      continue;
    }
    if (values[option] || i + 1 == words.size()) return std::nullopt;
    // The ++i consumes the value word, so it is never taken as an option or as positional.
    values[option] = WholeNumber(words[++i], kOptions[option].low, kOptions[option].high);
    if (!values[option]) return std::nullopt;
  }
  if (positional.size() != 3 || positional[2].empty()) return std::nullopt;
  Arguments arguments;
  arguments.effect = FindEffect(positional[0]);
  const std::optional<long> steps = WholeNumber(positional[1], 0, kMaxSteps);
  if (arguments.effect == nullptr || !steps) return std::nullopt;
  arguments.steps = *steps;
  arguments.out = std::string(positional[2]);
  arguments.format = EndsInGif(arguments.out) ? Format::kGif : Format::kPng;

  const auto [page, seed, shrink, frames, every, delay] = values;
  // A GIF must have --frames, while --every and --delay may keep their defaults.
  if (arguments.format == Format::kPng) {
    for (std::size_t option = 0; option < kOptions.size(); ++option) {
      if (kOptions[option].animation_only && values[option]) return std::nullopt;
    }
  } else if (!frames) {
    return std::nullopt;
  }
  if (page) arguments.page = static_cast<int>(*page);
  if (seed) arguments.seed = static_cast<std::uint32_t>(*seed);
  arguments.shrink = static_cast<int>(shrink.value_or(arguments.shrink));
  arguments.frames = static_cast<int>(frames.value_or(arguments.frames));
  arguments.every = every.value_or(arguments.every);
  arguments.delay = static_cast<int>(delay.value_or(arguments.delay));
  // Both factors are bounded (kMaxFrames, kMaxSteps), so the product fits in a long.
  if (arguments.steps + (arguments.frames - 1) * arguments.every > kMaxSteps) return std::nullopt;
  return arguments;
}

std::string UsageLine() {
  std::string names;
  for (const EffectName& effect : EffectNames()) {
    if (!names.empty()) names += '|';
    names += effect.name;
  }
  return "usage: tavlo-snapshot " + names +
         " STEPS (OUT.png | OUT.gif --frames K [--every M] [--delay CS]) [--page 0-3] [--seed S]"
         " [--shrink 1-" +
         std::to_string(kMaxShrink) + "]";
}

}  // namespace tavlo::snapshot
