#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "platform/base/geometry.h"
#include "platform/drawing/ellipse_rows.h"

// Which pixels an elliptic arc covers, two mirror rows at a time.
//
// The filled ellipse of a box (see ellipse_rows.h; the box's right column and bottom row lie
// outside it) holds its middle row(s) and column(s), so that the outline always reaches all four
// sides of the box, also for very thin boxes. A pen of width 1 draws the pixels of that set that
// have a 4-neighbour outside it; a wider pen draws the band between the ellipse of the box grown by
// (width - 1) / 2 on every side and the one of the box shrunk by the rest of the width. An arc
// keeps the pixels whose direction from the box centre lies counter-clockwise (on screen) from
// the start ray up to the end ray, both rays included (a ray to the centre points right, and a
// pixel at the centre lies on every arc).
//
// A pixel's place along a width-1 outline is its number of 8-connected steps from the leftmost
// or rightmost point of the outline on its side, counted up and down from there: the outline's
// four quarters are mirror images, and so are the dash patterns drawn on them.
namespace tavlo::platform::kernels {

// 128-bit integers, a compiler extension that -Wpedantic accepts when marked as one.
__extension__ typedef __int128 Int128;

// A run of pixels, columns x0 to x1 inclusive, in row y and, when mirror_y differs from it, in
// row mirror_y as well: mirror rows of a whole outline hold the same columns. The pixel at x0
// has place `place` along the outline; each pixel further right changes it by `place_step` (-1, 0
// or +1). Places are only worked out when asked for.
struct ArcSpan {
  int y = 0;
  int mirror_y = 0;
  int x0 = 0;
  int x1 = 0;
  std::int64_t place = 0;
  int place_step = 0;
};

// Every row holds at most four spans: two pieces of the outline, each cut by up to two runs of
// arc directions, or one full row cut twice and split at the centre for its places. Rows come in
// mirror pairs, the row at v from the centre with the row at -v.
inline constexpr int kMaxArcRowSpans = 4;
inline constexpr int kMaxArcPairSpans = 2 * kMaxArcRowSpans;
// How many spans ArcOutline::NextSpans is given room for: several pairs' worth.
inline constexpr int kArcSpanBatch = 64;

class ArcOutline {
 public:
  // `visible` is where pixels may be written: inside the surface and the clip, not empty. The
  // width counts 0 as 1. An empty box has no pixels.
  ArcOutline(const Rect& box, Point start, Point end, std::uint32_t width, const Rect& visible,
             bool with_places);

  // Whether no pixel of the outline can fall in the visible rectangle.
  bool Empty() const { return av_ > last_av_; }

  // Writes the spans of the next pairs of mirror rows, as many pairs as there is room for, and
  // returns how many spans it wrote: 0 only once every pair has been given. Spans are disjoint
  // and within the visible rectangle, a row's spans left to right. Pairs come from the centre
  // outward; past the constructor's square root for each ellipse, a pair costs a few additions,
  // plus one for every two columns of the visible rectangle that an edge moves.
  int NextSpans(std::span<ArcSpan, kArcSpanBatch> out);

  // Whether the outline is drawn whole with a thin pen, without places, and its box lies inside
  // the visible rectangle. Then the two rows of a pair hold the same runs: one across the
  // middle, or two of one length, mirror images of each other; ForEachMirrorRun gives them
  // with nothing to cut.
  bool Simple() const { return simple_; }

  // For a Simple() outline, instead of NextSpans: calls run(y, mirror_y, x0, x1, length) for
  // every pair of mirror rows, from the centre outward. Rows y and mirror_y (the same row for
  // the middle one) hold the run of `length` pixels from column x0 and, when x1 differs from x0,
  // the one from column x1.
  template <class Run>
  void ForEachMirrorRun(Run&& run);

  // The smallest rectangle that holds every span given so far; empty before the first.
  Rect touched() const { return touched_; }

 private:
  // Which directions the arc keeps (see the constructor).
  enum class Sweep : std::uint8_t { kAll, kBothSides, kEitherSide, kStartSide };
  struct Columns {
    std::int64_t first;
    std::int64_t last;
  };

  // The walk, compiled for each size of arithmetic, pen and kind of arc: the common one, a whole
  // thin outline, then makes no call and keeps its state in registers.
  template <class Word, bool kThin, bool kWhole>
  int WalkSpans(std::array<EllipseEdgeWalk<Word>, 2>& walks, std::span<ArcSpan, kArcSpanBatch> out);
  // Where a ray cuts the rows of one half of the box, above or below the centre, as they come
  // from the centre outward: the side of the ray where c u >= q v begins or ends at column
  // floor(m / d), and m moves by the same amount from row to row. One division at the start;
  // after it the quotient and remainder move by additions.
  class RayCut {
   public:
    RayCut() = default;
    // The rows at v = sign * av, from av on; kx as in ArcOutline.
    RayCut(std::int64_t c, std::int64_t q, std::int64_t kx, std::int64_t sign, std::int64_t av);
    // The visible columns (lo to hi) on the ray's side in the row at |v| = av, which must not
    // come before the last one asked for.
    Columns SideColumns(std::int64_t av, std::int64_t lo, std::int64_t hi);

   private:
    std::int64_t c_ = 0;
    std::int64_t q_sign_ = 0;  // the sign of q v, for a ray along the row (c = 0)
    std::int64_t av_ = 0;
    std::int64_t divisor_ = 1;  // d = 2 |c|
    Int128 quotient_ = 0;
    std::int64_t remainder_ = 0;  // 0 <= remainder_ < d
    std::int64_t step_quotient_ = 0;
    std::int64_t step_remainder_ = 0;
  };

  // The visible columns of the arc's directions in the row at |v| = av above the centre (half
  // 0) or below it (half 1).
  int ArcColumns(int half, std::int64_t av, Columns (&out)[2]);
  // The spans of one row of the band's pieces, cut to the arc's columns and split for places;
  // those of rows y and mirror_y at once when they share the arc's columns.
  int ArcRowSpans(std::int64_t y, std::int64_t mirror_y, std::int64_t v, const Columns* pieces,
                  int piece_count, const Columns* arc, int arc_count, ArcSpan* out) const;
  std::int64_t PlaceOf(std::int64_t u, std::int64_t v) const;

  // Doubled coordinates: pixel (x, y) sits at u = 2x - kx_, v = 2y - ky_ from the box centre.
  std::int64_t kx_ = 0;
  std::int64_t ky_ = 0;
  std::int64_t column_parity_ = 0;  // of u: 1 when the box is of even width
  std::int64_t row_parity_ = 0;

  // The pen's ellipse and the one it leaves out: for a thin pen both the box's own, the hole of
  // a row being its outer neighbour row; for a wide one the grown and the shrunk box's. The
  // walks give their edges clamped to the columns that the visible rectangle holds, widened by
  // one on each side; a thin outline's walk runs a pair ahead, its last edge kept in `edge_`.
  bool thin_ = true;
  bool has_inner_ = false;
  template <class Word>
  using Walks = std::array<EllipseEdgeWalk<Word>, 2>;
  std::variant<std::monostate, Walks<std::uint64_t>, Walks<Uint128>> walks_;
  std::int64_t edge_ = 0;
  std::int64_t no_edge_ = 0;  // what a missing inner ellipse is clamped to

  Sweep sweep_ = Sweep::kAll;
  struct RayCuts {
    RayCut start[2];  // above the centre, below it
    RayCut end[2];
  };
  std::optional<RayCuts> cuts_;  // an outline drawn whole, the most common, has none
  bool whole_ = true;  // the whole outline, without places: the band's columns are the spans
  bool simple_ = false;
  Rect box_;
  std::int64_t start_u_ = 0;
  std::int64_t start_v_ = 0;
  std::int64_t end_u_ = 0;
  std::int64_t end_v_ = 0;

  // Places along the outline: rows nearer the middle than `steep_rows_` count rows, the others
  // count columns back from `place_peak_`.
  bool with_places_ = false;
  std::int64_t steep_rows_ = 0;
  std::int64_t place_peak_ = 0;

  std::int64_t visible_left_ = 0;
  std::int64_t visible_right_ = 0;  // last visible column
  std::int64_t first_row_ = 0;      // the visible rows that may hold pixels, both included
  std::int64_t last_row_ = 0;
  // The pairs still to come: |v| from av_ to last_av_ in steps of 2.
  std::int64_t av_ = 0;
  std::int64_t last_av_ = -1;
  Rect touched_;
};

template <class Run>
void ArcOutline::ForEachMirrorRun(Run&& run) {
  // Local copies, which the compiler can keep in registers: the pixels that `run` stores might,
  // for all it knows, land in this object.
  const std::int64_t kx = kx_;
  const std::int64_t parity = column_parity_;
  std::int64_t edge = edge_;
  std::int64_t y = (ky_ - av_) >> 1;
  std::int64_t mirror_y = (ky_ + av_) >> 1;
  // The walk runs a row ahead: it gives the edge of the row further out.
  std::get<Walks<std::uint64_t>>(walks_)[0].Walk(
      (last_av_ - av_) / 2 + 1, [&](std::int64_t further_edge) {
        // The pixels of the row that the row further out does not cover; the row's ends count.
        const std::int64_t a1 = edge;
        const std::int64_t a0 = std::min(further_edge + 2, a1);
        const std::int64_t x0 = (kx - a1) >> 1;
        if (a0 <= parity) {
          run(y, mirror_y, x0, x0, a1 + 1);
        } else {
          run(y, mirror_y, x0, (kx + a0) >> 1, ((a1 - a0) >> 1) + 1);
        }
        edge = further_edge;
        --y;
        ++mirror_y;
      });
  av_ = last_av_ + 2;
  // The outline reaches the four sides of its box.
  touched_ = box_;
}

}  // namespace tavlo::platform::kernels
