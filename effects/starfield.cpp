// The starfield: 500 stars fly out of the centre toward the viewer, one star updated per step,
// each a small circle outline erased where it was and drawn where it goes.

#include "effects/starfield.h"

#include <array>
#include <cmath>
#include <optional>

#include <tavlo/graphics.h>

#include "effects/effects.h"
#include "effects/random.h"

namespace tavlo::effects {
namespace {

constexpr std::size_t kStars = 500;
constexpr std::uint16_t kStarRadius = 2;
constexpr std::uint32_t kEraseColor = 0;

void DrawStarCircle(ScreenPoint at) {
  DrawCircle(static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y), kStarRadius);
}

class Starfield final : public Effect {
 public:
  void SetUp() override {
    random_.emplace(SetUpSeed());
    stars_.fill(Star{});
    k_ = 0;
  }

  void Step() override {
    Star& s = stars_[k_];
    // A star whose depth has run down to 0 is placed anew. Its three draws keep the random
    // sequence fixed for a fixed seed.
    if (s.z == 0) {
      // Three draws, in this order: x, y, z.
      const long double rx = random_->Real();
      const long double ry = random_->Real();
      const long double rz = random_->Real();
      s = PlaceStar(rx, ry, rz);
    }
    // Redraws the old outline in colour 0 at the depth it was drawn with, which is why this comes
    // before z shrinks. A star that projected off the surface had nothing drawn, so nothing is
    // erased.
    if (const auto at = ProjectStar(s, LastColumn(), LastRow())) {
      SetPenColor(kEraseColor);
      DrawStarCircle(*at);
    }
    --s.z;
    if (s.z > 0) {
      if (const auto at = ProjectStar(s, LastColumn(), LastRow())) {
        SetPenColor(StarColor(s.z));
        DrawStarCircle(*at);
      }
    }
    // Wraps from 499 back to 0, so each star moves once every 500 steps.
    k_ = (k_ + 1) % kStars;
  }

 private:
  std::optional<Random> random_;
  std::array<Star, kStars> stars_{};
  std::size_t k_ = 0;
};

}  // namespace

Star PlaceStar(long double rx, long double ry, long double rz) {
  constexpr long double kPlaneRange = 20000.0L;
  constexpr long double kPlaneOffset = 10000.0L;
  constexpr long double kDepthRange = 100.0L;
  // Example: rx 0.75 gives 0.75*20000-10000 = 5000. For draws in [0, 1), z lies in 1..100, since
  // rz 0 gives 1.
  return Star{static_cast<std::int32_t>(std::trunc(rx * kPlaneRange - kPlaneOffset)),
              static_cast<std::int32_t>(std::trunc(ry * kPlaneRange - kPlaneOffset)),
              static_cast<std::int32_t>(std::trunc(rz * kDepthRange + 1))};
}

std::optional<ScreenPoint> ProjectStar(const Star& star, std::int32_t last_column,
                                       std::int32_t last_row) {
  // Integer division truncates toward zero, and z must not be 0. Example: x 5000 at z 10 with last
  // column 639 gives 319+500 = 819, which lies beyond the surface, so the result is nullopt.
  const std::int32_t sx = last_column / 2 + star.x / star.z;
  const std::int32_t sy = last_row / 2 + star.y / star.z;
  if (sx < 0 || sx >= last_column || sy < 0 || sy >= last_row) return std::nullopt;
  return ScreenPoint{sx, sy};
}

// z 1 gives 31, z 8 gives 32 and z 100 gives 28; positive z always lands in 25..32.
std::uint32_t StarColor(std::int32_t z) { return static_cast<std::uint32_t>(32 - z % 8); }

std::unique_ptr<Effect> MakeStarfield() { return std::make_unique<Starfield>(); }

}  // namespace tavlo::effects
