#pragma once

#include <algorithm>
#include <cstdint>

// The filled ellipse of a box, row by row, in exact integer arithmetic.
//
// Coordinates are doubled and taken from the box centre: in a box `width` by `height`, pixel
// column x sits at u = 2x + 1 - left - right and row y at v = 2y + 1 - top - bottom, so that
// |u| < width and |v| < height inside the box and u has the parity of width - 1. A pixel belongs
// to the filled ellipse when its centre lies inside or on the ellipse touching the box's four
// sides, u^2 h^2 + v^2 w^2 <= w^2 h^2, or when it lies in the middle row(s) (|v| <= 1) or middle
// column(s) (|u| <= 1) of the box.
namespace tavlo::platform::kernels {

// 128-bit integers, a compiler extension that -Wpedantic accepts when marked as one.
__extension__ typedef unsigned __int128 Uint128;

// Sides of up to 2^32 - 1 keep every square of a square below 2^128.
inline constexpr std::int64_t kMaxEllipseSide = 0xFFFFFFFF;
// Sides of up to 2^16 - 1 keep them below 2^64.
inline constexpr std::int64_t kMaxNarrowEllipseSide = 0xFFFF;

class EllipseRows {
 public:
  EllipseRows() = default;
  // 0 < width, height <= kMaxEllipseSide.
  EllipseRows(std::int64_t width, std::int64_t height);

  std::int64_t width() const { return width_; }
  std::int64_t height() const { return height_; }
  // Whether both sides are at most kMaxNarrowEllipseSide.
  bool narrow() const { return narrow_; }

  // The largest |u| in the row at |v| = av, or -1 when that row lies outside the box.
  std::int64_t HalfSpan(std::int64_t av) const;

  // For 0 <= av < height: the largest |u| in the row at |v| = av that lies inside or on the
  // ellipse itself, or in the middle column(s); the middle rows' own rule left out.
  std::int64_t Edge(std::int64_t av) const;

  // Whether the point (u, v) lies inside or on the ellipse itself (no middle rows or columns).
  bool Inside(std::int64_t u, std::int64_t v) const;

 private:
  // Edge(av) found by exact steps from a guess `u` of the right parity.
  std::int64_t Settled(std::int64_t av, std::int64_t u) const;

  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  bool narrow_ = false;
  double slope_ = 0;  // width / height
  double error_ = 0;  // what a double may be off by at the edge
};

// The rows of one filled ellipse walked outward from its centre row, |v| growing by 2 a step, with
// each row's largest |u| (HalfSpan) kept clamped to [lo, hi]: exact where it lies in between, lo
// or hi where it lies beyond, and lo for the rows past the box. A step costs one comparison plus
// one per column pair that the clamped edge moves in, so a walk costs its rows plus the columns
// of [lo, hi], however large the ellipse.
//
// Why it is exact: a row's edge is the largest u of the parity of width - 1 with
// S(u) = u^2 h^2 <= R(v) = w^2 (h^2 - v^2), or the middle column(s) when none is. The walk keeps
// R, S and their differences to the next row out and the next column out,
// dR = R(v) - R(v + 2) = (4v + 4) w^2 and dS = S(u + 2) - S(u) = (4u + 4) h^2, and moves these by
// 8 w^2 and 8 h^2 a step, so that every test is the exact comparison R < S, made with additions
// and subtractions only. With 0 <= v < h and 0 <= u < w every one of these values lies in
// [0, max(w^2 h^2, 4 h w^2, 4 w h^2, 8 w^2, 8 h^2)]: below 2^64 when both sides are at most
// 2^16 - 1 (Word = std::uint64_t), below 2^128 when they are at most 2^32 - 1 (Word = Uint128).
// Nothing overflows and nothing wraps.
template <class Word>
class EllipseEdgeWalk {
 public:
  EllipseEdgeWalk() = default;
  // Starts at the row at |v| = av, av >= 0 of the parity of height - 1. lo < hi are of the
  // parity of width - 1, and lo >= -2. Word must be Uint128 unless rows.narrow().
  EllipseEdgeWalk(const EllipseRows& rows, std::int64_t av, std::int64_t lo, std::int64_t hi);

  // The clamped edge of the current row.
  std::int64_t edge() const { return edge_; }
  // Moves to the row 2 further out.
  void Next() {
    Walk(1, [](std::int64_t) {});
  }
  // Calls f(edge) for the current row and each of the next rows - 1 rows further out, and moves
  // on to the row after them. The loop keeps the walk's state in locals, which the compiler can
  // keep in registers whatever f stores.
  template <class F>
  void Walk(std::int64_t rows, F&& f) {
    std::int64_t av = av_;
    std::int64_t u = u_;
    std::int64_t edge = edge_;
    Word r = r_;
    Word dr = dr_;
    Word s = s_;
    Word ds = ds_;
    const std::int64_t height = height_;
    const std::int64_t u_lo = u_lo_;
    const Word w8 = w8_;
    const Word h8 = h8_;
    for (; rows > 0; --rows) {
      f(edge);
      av += 2;
      if (av >= height) {
        edge = lo_;
        continue;
      }
      r -= dr;
      dr += w8;
      while (u > u_lo && r < s) {
        ds -= h8;
        s -= ds;
        u -= 2;
      }
      edge = u;  // av >= 2: past the middle rows and their own rule
    }
    av_ = av;
    u_ = u;
    edge_ = edge;
    r_ = r;
    dr_ = dr;
    s_ = s;
    ds_ = ds;
  }

 private:
  std::int64_t av_ = 0;
  std::int64_t height_ = 0;
  std::int64_t lo_ = 0;
  std::int64_t u_lo_ = 0;  // the walked edge stops at lo, or at the middle column(s)
  std::int64_t u_ = 0;     // the row's edge clamped to [u_lo_, hi], the middle rows' rule aside
  std::int64_t edge_ = 0;
  Word r_ = 0;   // R(v)
  Word dr_ = 0;  // R(v) - R(v + 2)
  Word s_ = 0;   // S(u)
  Word ds_ = 0;  // S(u + 2) - S(u)
  Word w8_ = 0;
  Word h8_ = 0;
};

}  // namespace tavlo::platform::kernels
