// A rendering context's own buffer and its rewrite mark.
#include "platform/gl/render_buffer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <random>

namespace tavlo::platform {
namespace {

// Far above any window the window system makes (8192 by 8192), and low enough that the byte
// count cannot overflow.
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

std::uint64_t SeedOnce() {
  // A machine without an entropy source still gets marks that no picture can predict: the time
  // at start differs from run to run, and nothing that draws the picture knows it.
  try {
    std::random_device device;
    return (std::uint64_t{device()} << 32) ^ device();
  } catch (...) {
    return static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
}

// SplitMix64 over a shared counter: any thread may draw; each draw is a distinct value.
std::uint64_t NextRandom() {
  static const std::uint64_t seed = SeedOnce();
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t z = seed + counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

}  // namespace

std::unique_ptr<RenderBuffer> RenderBuffer::Create(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels) {
    return nullptr;
  }
  try {
    return std::unique_ptr<RenderBuffer>(new RenderBuffer(width, height));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

RenderBuffer::RenderBuffer(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      mark_size_(std::min(mark_.size(), pixels_.size() * sizeof(std::uint32_t))) {
  Arm();
}

void RenderBuffer::Arm() {
  const std::uint64_t low = NextRandom();
  const std::uint64_t high = NextRandom();
  std::memcpy(mark_.data(), &low, sizeof(low));
  std::memcpy(mark_.data() + sizeof(low), &high, sizeof(high));
  std::memcpy(pixels_.data(), mark_.data(), mark_size_);
}

bool RenderBuffer::Rewritten() const {
  return std::memcmp(pixels_.data(), mark_.data(), mark_size_) != 0;
}

}  // namespace tavlo::platform
