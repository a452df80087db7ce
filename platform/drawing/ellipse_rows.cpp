#include "platform/drawing/ellipse_rows.h"

#include <algorithm>
#include <cmath>

namespace tavlo::platform::kernels {

namespace {

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

template <class Word>
Word Square(std::int64_t v) {
  const auto a = static_cast<Word>(Abs(v));
  return a * a;
}

// The exact test of one row: column |u| lies inside when u^2 h^2 <= w^2 (h^2 - v^2). 64-bit
// words hold it for sides below 2^16, 128-bit ones for every side below 2^32.
template <class Word>
class RowTest {
 public:
  RowTest(std::int64_t width, std::int64_t height, std::int64_t av)
      : h2_(Square<Word>(height)),
        limit_(Square<Word>(width) * static_cast<Word>(static_cast<std::uint64_t>(height - av) *
                                                       static_cast<std::uint64_t>(height + av))) {}
  bool Inside(std::int64_t u) const { return Square<Word>(u) * h2_ <= limit_; }

 private:
  Word h2_;
  Word limit_;
};

// From a guess `u` of the right parity, the largest |u| of the row (at least the middle
// column(s)), found by exact tests a step of 2 at a time.
template <class Word>
std::int64_t Settle(std::int64_t width, std::int64_t height, std::int64_t av, std::int64_t u) {
  const RowTest<Word> row(width, height, av);
  const std::int64_t parity = (width - 1) & 1;
  if (row.Inside(u)) {
    while (u + 2 <= width - 1 && row.Inside(u + 2)) u += 2;
    return u;
  }
  do {
    u -= 2;
  } while (u > parity && !row.Inside(u));
  return std::max(u, parity);
}

}  // namespace

EllipseRows::EllipseRows(std::int64_t width, std::int64_t height)
    : width_(width),
      height_(height),
      narrow_(std::max(width, height) <= kMaxNarrowEllipseSide),
      slope_(static_cast<double>(width) / static_cast<double>(height)),
      // A few units in the last place of the edge, which is below the width; generously.
      error_(1e-14 * static_cast<double>(width)) {}

std::int64_t EllipseRows::HalfSpan(std::int64_t av) const {
  if (av > height_ - 1) return -1;
  if (av <= 1) return width_ - 1;
  return Edge(av);
}

std::int64_t EllipseRows::Settled(std::int64_t av, std::int64_t u) const {
  return narrow_ ? Settle<std::uint64_t>(width_, height_, av, u)
                 : Settle<Uint128>(width_, height_, av, u);
}

std::int64_t EllipseRows::Edge(std::int64_t av) const {
  // The middle row of a box of odd height reaches its sides: (w - 1)^2 h^2 <= w^2 h^2.
  if (av == 0) return width_ - 1;
  const std::int64_t parity = (width_ - 1) & 1;
  // The edge lies at u = (w / h) sqrt(h^2 - v^2). A double lands within `error_` of it; when the
  // edge is further than that from a whole number, its whole part is the answer.
  const auto room =
      static_cast<std::uint64_t>(height_ - av) * static_cast<std::uint64_t>(height_ + av);
  const double edge = slope_ * std::sqrt(static_cast<double>(room));
  const auto whole = static_cast<std::int64_t>(edge);  // the edge is not negative
  std::int64_t u = std::min(whole, width_ - 1);
  if ((u - parity) & 1) --u;
  u = std::max(u, parity);
  const double fraction = edge - static_cast<double>(whole);
  if (fraction > error_ && 1 - fraction > error_) return u;
  // Too close to call: the exact test settles it, a step or two away at most.
  return Settled(av, u);
}

bool EllipseRows::Inside(std::int64_t u, std::int64_t v) const {
  if (Abs(u) > width_ || Abs(v) > height_) return false;
  return RowTest<Uint128>(width_, height_, Abs(v)).Inside(u);
}

template <class Word>
EllipseEdgeWalk<Word>::EllipseEdgeWalk(const EllipseRows& rows, std::int64_t av, std::int64_t lo,
                                       std::int64_t hi)
    : av_(av), height_(rows.height()), lo_(lo), edge_(lo) {
  if (av >= height_) return;
  const std::int64_t w = rows.width();
  const std::int64_t h = height_;
  const std::int64_t parity = (w - 1) & 1;
  u_lo_ = std::max(lo, parity);
  const std::int64_t u_hi = std::min(hi, w - 1);
  u_ = std::clamp(rows.Edge(av), u_lo_, std::max(u_lo_, u_hi));
  edge_ = av <= 1 ? std::clamp(w - 1, lo, hi) : u_;
  // Each product is of two factors below 2^64 (2^32 for a narrow ellipse); see the class.
  auto product = [](std::int64_t a, std::int64_t b) {
    return static_cast<Word>(static_cast<std::uint64_t>(a)) *
           static_cast<Word>(static_cast<std::uint64_t>(b));
  };
  const Word w2 = product(w, w);
  r_ = w2 * product(h - av, h + av);
  dr_ = product(4 * av + 4, 1) * w2;
  w8_ = 8 * w2;
  // An edge that cannot move needs no column terms, and beyond the box they would not fit.
  if (u_lo_ >= u_hi) return;
  const Word h2 = product(h, h);
  s_ = product(u_, u_) * h2;
  ds_ = product(4 * u_ + 4, 1) * h2;
  h8_ = 8 * h2;
}

template class EllipseEdgeWalk<std::uint64_t>;
template class EllipseEdgeWalk<Uint128>;

}  // namespace tavlo::platform::kernels
