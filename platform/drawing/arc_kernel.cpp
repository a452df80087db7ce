#include "platform/drawing/arc_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <variant>

namespace tavlo::platform::kernels {

namespace {

std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

Int128 FloorDiv(Int128 n, Int128 d) {
  Int128 q = n / d;
  if (n % d != 0 && ((n < 0) != (d < 0))) --q;
  return q;
}

std::int64_t ClampTo(Int128 v, std::int64_t lo, std::int64_t hi) {
  return static_cast<std::int64_t>(std::clamp<Int128>(v, lo, hi));
}

}  // namespace

ArcOutline::ArcOutline(const Rect& box, Point start, Point end, std::uint32_t width,
                       const Rect& visible, bool with_places) {
  const std::int64_t w = std::int64_t{box.right} - box.left;
  const std::int64_t h = std::int64_t{box.bottom} - box.top;
  if (w <= 0 || h <= 0 || visible.Empty()) return;
  kx_ = std::int64_t{box.left} + box.right - 1;
  ky_ = std::int64_t{box.top} + box.bottom - 1;
  column_parity_ = (w - 1) & 1;
  row_parity_ = (h - 1) & 1;
  thin_ = width <= 1;
  std::int64_t grow = 0;
  EllipseRows outer;
  EllipseRows inner;
  if (thin_) {
    outer = EllipseRows(w, h);
  } else {
    // A band so wide that its outer edge would lie 2^31 pixels out is cut there.
    grow = std::min<std::int64_t>((width - 1) / 2, (kMaxEllipseSide - std::max(w, h)) / 2);
    const std::int64_t shrink = std::int64_t{width} - (width - 1) / 2;
    outer = EllipseRows(w + 2 * grow, h + 2 * grow);
    has_inner_ = w - 2 * shrink > 0 && h - 2 * shrink > 0;
    if (has_inner_) inner = EllipseRows(w - 2 * shrink, h - 2 * shrink);
  }
  visible_left_ = visible.left;
  visible_right_ = std::int64_t{visible.right} - 1;

  // Nothing to draw when the visible pixels (and, for the thin outline, their neighbours) all
  // lie inside the ellipse that the pen leaves out: the ellipse is convex, so the corners tell.
  const std::int64_t margin = thin_ ? 1 : 0;
  const EllipseRows* const hole = thin_ ? &outer : has_inner_ ? &inner : nullptr;
  if (hole) {
    const std::int64_t left = 2 * (visible.left - margin) - kx_;
    const std::int64_t right = 2 * (visible.right - 1 + margin) - kx_;
    const std::int64_t top = 2 * (visible.top - margin) - ky_;
    const std::int64_t bottom = 2 * (visible.bottom - 1 + margin) - ky_;
    if (hole->Inside(left, top) && hole->Inside(right, top) && hole->Inside(left, bottom) &&
        hole->Inside(right, bottom)) {
      return;
    }
  }

  // The rays, from the centre, with y growing downward. A point at the centre points right.
  start_u_ = 2 * std::int64_t{start.x} - kx_;
  start_v_ = 2 * std::int64_t{start.y} - ky_;
  end_u_ = 2 * std::int64_t{end.x} - kx_;
  end_v_ = 2 * std::int64_t{end.y} - ky_;
  if (start_u_ == 0 && start_v_ == 0) start_u_ = 1;
  if (end_u_ == 0 && end_v_ == 0) end_u_ = 1;
  // Counter-clockwise on screen is counter-clockwise with y pointing up: cross products of
  // (u, -v) vectors.
  const Int128 turn = Int128{start_v_} * end_u_ - Int128{start_u_} * end_v_;
  const Int128 along = Int128{start_u_} * end_u_ + Int128{start_v_} * end_v_;
  if (turn == 0) {
    sweep_ = along > 0 ? Sweep::kAll : Sweep::kStartSide;
  } else {
    sweep_ = turn > 0 ? Sweep::kBothSides : Sweep::kEitherSide;
  }
  with_places_ = with_places && thin_;
  whole_ = sweep_ == Sweep::kAll && !with_places_;
  if (with_places_) {
    // Along one quarter, from the side point (ax = last column, ay = 0) to the top point
    // (ax = 0, ay = last row), the outline first steps up or diagonally, then diagonally or
    // sideways: a pixel's place is its ay on the first stretch and peak - ax on the second,
    // where peak is the largest ax + ay of the quarter, reached where the two stretches meet,
    // near the point where the ellipse runs at 45 degrees.
    const std::int64_t pu = column_parity_;
    const std::int64_t pv = row_parity_;
    const std::int64_t last_row = (h - 1 - pv) / 2;
    auto row_sum = [&](std::int64_t ay) { return ay + (outer.HalfSpan(2 * ay + pv) - pu) / 2; };
    const double dw = static_cast<double>(w);
    const double dh = static_cast<double>(h);
    const double meet_row = (dh * dh / std::sqrt(dw * dw + dh * dh) - static_cast<double>(pv)) / 2;
    const auto near = static_cast<std::int64_t>(std::floor(meet_row));
    place_peak_ = -1;
    auto consider = [&](std::int64_t ay) {
      ay = std::clamp<std::int64_t>(ay, 0, last_row);
      const std::int64_t sum = row_sum(ay);
      if (sum > place_peak_ || (sum == place_peak_ && ay < steep_rows_)) {
        place_peak_ = sum;
        steep_rows_ = ay;
      }
    };
    consider(0);
    consider(1);
    consider(last_row);
    for (std::int64_t ay = near - 2; ay <= near + 3; ++ay) consider(ay);
  }

  // The rows that may hold visible pixels, and the |v| of their mirror pairs.
  first_row_ = std::max<std::int64_t>(visible.top, box.top - grow);
  last_row_ = std::min<std::int64_t>(visible.bottom, box.bottom + grow) - 1;
  if (first_row_ > last_row_) return;
  const std::int64_t first_v = 2 * first_row_ - ky_;
  const std::int64_t last_v = 2 * last_row_ - ky_;
  av_ = first_v <= 0 && last_v >= 0 ? row_parity_ : std::min(Abs(first_v), Abs(last_v));
  last_av_ = std::max(Abs(first_v), Abs(last_v));

  if (sweep_ != Sweep::kAll) {
    RayCuts& cuts = cuts_.emplace();
    for (int half = 0; half < 2; ++half) {
      const std::int64_t sign = half == 0 ? -1 : 1;
      cuts.start[half] = RayCut(start_v_, start_u_, kx_, sign, av_);
      cuts.end[half] = RayCut(-end_v_, -end_u_, kx_, sign, av_);
    }
  }

  // The |u| of the visible columns lie in [nearest, farthest], and the walks clamp every edge to
  // [nearest - 2, farthest + 2], a row past the box counting as beyond the low end. A pair's
  // band holds the visible |u| = a with a <= E and a >= E' + 2 (a wide pen: E' of the inner
  // ellipse), or a >= min(E' + 2, E) (a thin one: E' of the row further out); for a and a - 2
  // within the clamp's range every one of these tests comes out the same for the clamped edges.
  const std::int64_t left_u = 2 * visible_left_ - kx_;
  const std::int64_t right_u = 2 * visible_right_ - kx_;
  const std::int64_t nearest =
      left_u <= 0 && right_u >= 0 ? column_parity_ : std::min(Abs(left_u), Abs(right_u));
  const std::int64_t farthest = std::max(Abs(left_u), Abs(right_u));
  no_edge_ = nearest - 2;
  box_ = box;
  simple_ = whole_ && thin_ && outer.narrow() && box.left >= visible.left &&
            box.right <= visible.right && box.top >= visible.top && box.bottom <= visible.bottom;
  auto start_walks = [&]<class Word>(Walks<Word>& walks) {
    walks[0] = EllipseEdgeWalk<Word>(outer, av_, nearest - 2, farthest + 2);
    if (has_inner_) walks[1] = EllipseEdgeWalk<Word>(inner, av_, nearest - 2, farthest + 2);
    if (thin_) {
      edge_ = walks[0].edge();
      walks[0].Next();
    }
  };
  if (outer.narrow()) {
    start_walks(walks_.emplace<Walks<std::uint64_t>>());
  } else {
    start_walks(walks_.emplace<Walks<Uint128>>());
  }
}

ArcOutline::RayCut::RayCut(std::int64_t c, std::int64_t q, std::int64_t kx, std::int64_t sign,
                           std::int64_t av)
    : c_(c), q_sign_(sign * (q > 0) - sign * (q < 0)), av_(av) {
  if (c == 0) return;
  // Column x, at u = 2x - kx, lies on the side when 2 c x >= q v + c kx: for c > 0 from
  // ceil((q v + c kx) / 2c) = -floor(m / d) on, for c < 0 up to floor((q v + c kx) / 2c) =
  // floor(m / d), with m = -(q v + c kx) and d = 2 |c|. From row to row m moves by -2 q sign.
  // |c|, |q| < 2^34 and |kx|, av < 2^33: m fits in 128 bits, its step and d in 64.
  divisor_ = 2 * Abs(c);
  const Int128 m = -(Int128{q} * (sign * av) + Int128{c} * kx);
  quotient_ = FloorDiv(m, divisor_);
  remainder_ = static_cast<std::int64_t>(m - quotient_ * divisor_);
  const std::int64_t step = -2 * q * sign;
  step_quotient_ = static_cast<std::int64_t>(FloorDiv(step, divisor_));
  step_remainder_ = step - step_quotient_ * divisor_;
}

ArcOutline::Columns ArcOutline::RayCut::SideColumns(std::int64_t av, std::int64_t lo,
                                                    std::int64_t hi) {
  if (c_ == 0) {
    // q v <= 0: every column, or none.
    return q_sign_ <= 0 || av == 0 ? Columns{lo, hi} : Columns{lo, lo - 1};
  }
  for (; av_ < av; av_ += 2) {
    quotient_ += step_quotient_;
    remainder_ += step_remainder_;
    if (remainder_ >= divisor_) {
      remainder_ -= divisor_;
      ++quotient_;
    }
  }
  if (c_ > 0) return Columns{std::max(lo, ClampTo(-quotient_, lo, hi + 1)), hi};
  return Columns{lo, std::min(hi, ClampTo(quotient_, lo - 1, hi))};
}

int ArcOutline::ArcColumns(int half, std::int64_t av, Columns (&out)[2]) {
  const std::int64_t lo = visible_left_;
  const std::int64_t hi = visible_right_;
  // Left of the start ray (or on it), and right of the end ray (or on it).
  const Columns after_start = cuts_->start[half].SideColumns(av, lo, hi);
  if (sweep_ == Sweep::kStartSide) {
    out[0] = after_start;
    return after_start.first <= after_start.last ? 1 : 0;
  }
  const Columns before_end = cuts_->end[half].SideColumns(av, lo, hi);
  if (sweep_ == Sweep::kBothSides) {
    out[0] = Columns{std::max(after_start.first, before_end.first),
                     std::min(after_start.last, before_end.last)};
    return out[0].first <= out[0].last ? 1 : 0;
  }
  int n = 0;
  for (const Columns& c : {after_start, before_end}) {
    if (c.first <= c.last) out[n++] = c;
  }
  if (n == 2) {
    if (out[1].first < out[0].first) std::swap(out[0], out[1]);
    if (out[1].first <= out[0].last + 1) {
      out[0].last = std::max(out[0].last, out[1].last);
      n = 1;
    }
  }
  return n;
}

std::int64_t ArcOutline::PlaceOf(std::int64_t u, std::int64_t v) const {
  const std::int64_t ax = (Abs(u) - column_parity_) / 2;
  const std::int64_t ay = (Abs(v) - row_parity_) / 2;
  return ay < steep_rows_ ? ay : place_peak_ - ax;
}

int ArcOutline::NextSpans(std::span<ArcSpan, kArcSpanBatch> out) {
  auto walk = [&]<class Word>(Walks<Word>& walks) {
    if (thin_) {
      return whole_ ? WalkSpans<Word, true, true>(walks, out)
                    : WalkSpans<Word, true, false>(walks, out);
    }
    return whole_ ? WalkSpans<Word, false, true>(walks, out)
                  : WalkSpans<Word, false, false>(walks, out);
  };
  if (auto* walks = std::get_if<Walks<std::uint64_t>>(&walks_)) return walk(*walks);
  if (auto* walks = std::get_if<Walks<Uint128>>(&walks_)) return walk(*walks);
  return 0;  // an empty outline has nothing to walk
}

template <class Word, bool kThin, bool kWhole>
int ArcOutline::WalkSpans(std::array<EllipseEdgeWalk<Word>, 2>& walks,
                          std::span<ArcSpan, kArcSpanBatch> out) {
  // The loop works on copies, which the compiler can keep in registers: the spans it stores
  // might, for all the compiler knows, land in this object.
  EllipseEdgeWalk<Word> outer = walks[0];
  EllipseEdgeWalk<Word> inner = walks[1];
  const std::int64_t kx = kx_;
  const std::int64_t ky = ky_;
  const std::int64_t parity = column_parity_;
  const std::int64_t left = visible_left_;
  const std::int64_t right = visible_right_;
  const std::int64_t first_row = first_row_;
  const std::int64_t last_row = last_row_;
  const std::int64_t last_av = last_av_;
  const std::int64_t no_edge = no_edge_;
  const bool has_inner = has_inner_;
  const Sweep sweep = sweep_;
  std::int64_t edge = edge_;
  std::int64_t av = av_;
  std::int64_t touched_left = touched_.left;
  std::int64_t touched_right = std::int64_t{touched_.right} - 1;
  std::int64_t touched_top = touched_.top;
  std::int64_t touched_bottom = std::int64_t{touched_.bottom} - 1;
  if (touched_.Empty()) {
    touched_left = right + 1;
    touched_right = left - 1;
    touched_top = last_row + 1;
    touched_bottom = first_row - 1;
  }
  ArcSpan* const begin = out.data();
  ArcSpan* const room_end = begin + (out.size() - kMaxArcPairSpans);
  ArcSpan* next = begin;
  for (; av <= last_av && next <= room_end; av += 2) {
    // The band of columns a0 <= |u| <= a1 that the pair's rows hold.
    std::int64_t a0;
    std::int64_t a1;
    if constexpr (kThin) {
      // The pixels of the row that the row further out does not cover; the row's ends count.
      a1 = edge;
      edge = outer.edge();
      a0 = std::min(edge + 2, a1);
    } else {
      a1 = outer.edge();
      a0 = (has_inner ? inner.edge() : no_edge) + 2;
      if (has_inner) inner.Next();
    }
    outer.Next();
    if (a0 > a1) continue;
    // In one piece when the band reaches the middle column(s). Column x has u = 2x - kx, and
    // kx + u is even.
    Columns pieces[2];
    int piece_count = 0;
    auto add_piece = [&](std::int64_t u0, std::int64_t u1) {
      const std::int64_t first = std::max((kx + u0) >> 1, left);
      const std::int64_t last = std::min((kx + u1) >> 1, right);
      if (first <= last) pieces[piece_count++] = Columns{first, last};
    };
    if (a0 <= parity) {
      add_piece(-a1, a1);
    } else {
      add_piece(-a1, -a0);
      add_piece(a0, a1);
    }
    if (piece_count == 0) continue;
    const std::int64_t upper = (ky - av) >> 1;
    const std::int64_t lower = (ky + av) >> 1;
    const bool has_upper = upper >= first_row;
    const bool has_lower = av != 0 && lower <= last_row;
    // Rows of a whole outline share their columns.
    const std::int64_t y = has_upper ? upper : lower;
    const std::int64_t mirror_y = has_upper && has_lower ? lower : y;
    if constexpr (kWhole) {
      for (int p = 0; p < piece_count; ++p) {
        ArcSpan& span = *next++;
        span.y = static_cast<int>(y);
        span.mirror_y = static_cast<int>(mirror_y);
        span.x0 = static_cast<int>(pieces[p].first);
        span.x1 = static_cast<int>(pieces[p].last);
      }
      touched_left = std::min(touched_left, pieces[0].first);
      touched_right = std::max(touched_right, pieces[piece_count - 1].last);
      touched_top = std::min(touched_top, y);
      touched_bottom = std::max(touched_bottom, mirror_y);
      continue;
    }
    // else: cut to the arc, or split for places.
    ArcSpan* const pair = next;
    Columns arc[2] = {Columns{left, right}, {}};
    if (sweep == Sweep::kAll) {
      next += ArcRowSpans(y, mirror_y, av, pieces, piece_count, arc, 1, next);
    } else {
      if (has_upper) {
        const int arc_count = ArcColumns(0, av, arc);
        next += ArcRowSpans(upper, upper, -av, pieces, piece_count, arc, arc_count, next);
      }
      if (has_lower) {
        const int arc_count = ArcColumns(1, av, arc);
        next += ArcRowSpans(lower, lower, av, pieces, piece_count, arc, arc_count, next);
      }
    }
    for (const ArcSpan* s = pair; s < next; ++s) {
      touched_left = std::min<std::int64_t>(touched_left, s->x0);
      touched_right = std::max<std::int64_t>(touched_right, s->x1);
      touched_top = std::min<std::int64_t>(touched_top, s->y);
      touched_bottom = std::max<std::int64_t>(touched_bottom, s->mirror_y);
    }
  }
  walks[0] = outer;
  if constexpr (!kThin) walks[1] = inner;
  edge_ = edge;
  av_ = av;
  if (touched_left <= touched_right) {
    touched_ = Rect{static_cast<int>(touched_left), static_cast<int>(touched_top),
                    static_cast<int>(touched_right + 1), static_cast<int>(touched_bottom + 1)};
  }
  return static_cast<int>(next - begin);
}

int ArcOutline::ArcRowSpans(std::int64_t y, std::int64_t mirror_y, std::int64_t v,
                            const Columns* pieces, int piece_count, const Columns* arc,
                            int arc_count, ArcSpan* out) const {
  // The first column right of the centre, where places turn back.
  const std::int64_t middle = (kx_ + 1) >> 1;
  const bool steep = with_places_ && (Abs(v) - row_parity_) / 2 < steep_rows_;
  int n = 0;
  auto emit = [&](std::int64_t first, std::int64_t last, int step) {
    ArcSpan& s = out[n++];
    s.y = static_cast<int>(y);
    s.mirror_y = static_cast<int>(mirror_y);
    s.x0 = static_cast<int>(first);
    s.x1 = static_cast<int>(last);
    s.place = with_places_ ? PlaceOf(2 * first - kx_, v) : 0;
    s.place_step = steep ? 0 : step;
  };
  for (int p = 0; p < piece_count; ++p) {
    for (int a = 0; a < arc_count; ++a) {
      const std::int64_t first = std::max(pieces[p].first, arc[a].first);
      const std::int64_t last = std::min(pieces[p].last, arc[a].last);
      if (first > last) continue;
      if (!with_places_) {
        emit(first, last, 0);
      } else {
        if (first < middle) emit(first, std::min(last, middle - 1), +1);
        if (last >= middle) emit(std::max(first, middle), last, -1);
      }
    }
  }
  return n;
}

}  // namespace tavlo::platform::kernels
