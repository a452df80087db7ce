// The sine wave: a block of 101 by 101 cells off the centre of the window, coloured by two
// tilted products of sines and cosines whose amplitude pulses from frame to frame. The rest of
// the window is never drawn.

#include "effects/sine_wave.h"

#include <array>
#include <cmath>

#include "effects/cells.h"
#include "effects/effects.h"

namespace tavlo::effects {
namespace {

constexpr long double kWavelength = 19.6L;
constexpr long double kRampDivisor = 8.0L;
constexpr std::int32_t kBlockColumn = 120;
constexpr std::int32_t kBlockRow = 50;
constexpr std::int32_t kBlockSize = 101;
constexpr std::int64_t kTextureMask = 15;
constexpr std::int64_t kColorBase = 16;

// Rounded with ties to even; only the low four bits are used, so 64 bits hold any value.
std::int64_t WaveBits(long double value) { return std::llrint(value) & kTextureMask; }

// The sine and cosine of a cell's place along one side of the block (i / 19.6 or j / 19.6).
struct Wave {
  long double sin;
  long double cos;
};

Wave WaveAt(std::int32_t k) {
  const long double place = k / kWavelength;
  return Wave{std::sin(place), std::cos(place)};
}

// The colour of cell (i, j) from the waves of its column and row.
std::uint8_t ColorOf(std::int32_t i, std::int32_t j, const Wave& across, const Wave& down,
                     double amplitude) {
  const long double a = amplitude;
  const std::int64_t p = WaveBits(across.cos * a * down.sin + i / kRampDivisor);
  const std::int64_t q = WaveBits(across.sin * a * down.cos + j / kRampDivisor);
  return static_cast<std::uint8_t>((p + kColorBase) ^ q);
}

class SineWave final : public Effect {
 public:
  void SetUp() override {
    n_ = 0;
    amplitude_ = 1.0;
    // Only the amplitude changes from frame to frame: the waves of the block's 101 columns and
    // rows are worked out once, instead of four extended sines and cosines for every cell.
    for (std::int32_t k = 0; k < kBlockSize; ++k) waves_[static_cast<std::size_t>(k)] = WaveAt(k);
  }

  void Step() override {
    for (std::int32_t i = 0; i < kBlockSize; ++i) {
      const Wave& across = waves_[static_cast<std::size_t>(i)];
      for (std::int32_t j = 0; j < kBlockSize; ++j) {
        PlotCell(i + kBlockColumn, j + kBlockRow,
                 ColorOf(i, j, across, waves_[static_cast<std::size_t>(j)], amplitude_));
      }
    }
    ++n_;
    amplitude_ = SineWaveAmplitude(n_);
  }

 private:
  std::int32_t n_ = 0;
  // Lives from frame to frame as a double.
  double amplitude_ = 1.0;
  std::array<Wave, kBlockSize> waves_{};
};

}  // namespace

std::uint8_t SineWaveColor(std::int32_t i, std::int32_t j, double amplitude) {
  return ColorOf(i, j, WaveAt(i), WaveAt(j), amplitude);
}

double SineWaveAmplitude(std::int32_t n) {
  return static_cast<double>(std::cos(static_cast<long double>(n)));
}

std::unique_ptr<Effect> MakeSineWave() { return std::make_unique<SineWave>(); }

}  // namespace tavlo::effects
