// DeviceContext::TextOut and TextExtent: the glyphs come from the selected font's glyph set; this
// file lays them out along the base line, places the line by the alignment, and paints the cell,
// the lines and the glyphs' coverage.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string_view>

#include "platform/drawing/device_context.h"
#include "platform/drawing/text_kernels.h"
#include "platform/text/font_catalog.h"
#include "platform/text/glyph_set.h"

namespace tavlo::platform {

namespace {

using kernels::Vertex;

// The pen walks along the base line: each glyph's advance, the character extra after every
// character, and the break extra spread over the spaces, the first spaces taking one pixel more
// when it does not divide evenly.
class PenWalk {
 public:
  PenWalk(const GlyphSet& glyphs, std::string_view text, std::int32_t character_extra,
          std::int32_t break_extra)
      : glyphs_(glyphs), character_extra_(character_extra) {
    const auto spaces = static_cast<std::int64_t>(std::ranges::count(text, ' '));
    if (spaces > 0) {
      break_share_ = break_extra / spaces;
      const std::int64_t left_over = break_extra % spaces;
      one_more_ = left_over < 0 ? -1 : 1;
      spaces_with_more_ = left_over < 0 ? -left_over : left_over;
    }
  }

  // The pen's distance from the start before this character, then moves past it.
  std::int64_t Advance(std::uint8_t code) {
    const std::int64_t at = pen_;
    pen_ += glyphs_.Metrics(code).advance + std::int64_t{character_extra_};
    if (code == ' ') {
      pen_ += break_share_;
      if (spaces_seen_++ < spaces_with_more_) pen_ += one_more_;
    }
    return at;
  }
  std::int64_t pen() const { return pen_; }

 private:
  const GlyphSet& glyphs_;
  std::int32_t character_extra_;
  std::int64_t break_share_ = 0;
  std::int64_t one_more_ = 0;
  std::int64_t spaces_with_more_ = 0;
  std::int64_t spaces_seen_ = 0;
  std::int64_t pen_ = 0;
};

// The text's own frame: u along the base line, v across it downward, both in pixels from the
// reference point, turned by the glyph set's direction.
struct Frame {
  Point reference;
  double cos;
  double sin;

  Vertex At(double u, double v) const {
    return Vertex{reference.x + u * cos + v * sin, reference.y - u * sin + v * cos};
  }
  // The nearest pixel corner, kept within the 32-bit range.
  Point RoundedAt(double u, double v) const {
    const Vertex p = At(u, v);
    return Point{Rounded(p.x), Rounded(p.y)};
  }
  static std::int32_t Rounded(double value) {
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::llrint(std::clamp(value, kLow, kHigh)));
  }
};

std::int64_t TextWidth(const GlyphSet& glyphs, std::string_view text, std::int32_t character_extra,
                       std::int32_t break_extra) {
  PenWalk walk(glyphs, text, character_extra, break_extra);
  for (const char ch : text) walk.Advance(static_cast<std::uint8_t>(ch));
  return walk.pen();
}

}  // namespace

GlyphSet* DeviceContext::Glyphs() {
  if (!glyphs_looked_up_) {
    glyphs_looked_up_ = true;
    if (const std::optional<FontFile> file = FindFontFile(font_record_)) {
      glyphs_ = GlyphSet::For(GlyphStyle{*file, font_record_.height, font_record_.escapement});
    }
  }
  return glyphs_.get();
}

TextSize DeviceContext::TextExtent(std::string_view text) {
  GlyphSet* const glyphs = Glyphs();
  if (glyphs == nullptr) return TextSize{};
  glyphs->Prepare(text);
  const std::int32_t break_extra = break_count_ > 0 ? break_extra_ : 0;
  return TextSize{TextWidth(*glyphs, text, character_extra_, break_extra),
                  glyphs->ascent() + glyphs->descent()};
}

void DeviceContext::TextOut(std::string_view text) {
  GlyphSet* const glyphs = Glyphs();
  if (glyphs == nullptr) return;
  glyphs->Prepare(text);
  const std::int32_t break_extra = break_count_ > 0 ? break_extra_ : 0;
  const std::int64_t width = TextWidth(*glyphs, text, character_extra_, break_extra);
  const auto ascent = static_cast<double>(glyphs->ascent());
  const auto descent = static_cast<double>(glyphs->descent());

  // Where the base line starts, from the reference point, in the text's frame.
  const std::uint32_t horizontal = text_align_ & kTextAlignCenter;
  const std::uint32_t vertical = text_align_ & kTextAlignBaseline;
  std::int64_t start_u = 0;
  if (horizontal == kTextAlignCenter) {
    start_u = -(width / 2);
  } else if (horizontal == kTextAlignRight) {
    start_u = -width;
  }
  const double start_v = vertical == kTextAlignBaseline ? 0.0
                         : vertical == kTextAlignBottom ? -descent
                                                        : ascent;
  const Frame frame{position_, glyphs->direction_cos(), glyphs->direction_sin()};
  const auto u0 = static_cast<double>(start_u);
  const auto u1 = static_cast<double>(start_u + width);

  if ((text_align_ & kTextAlignUpdatePosition) != 0 && horizontal != kTextAlignCenter) {
    // Left-aligned text leaves the position after its end, right-aligned text before its start.
    position_ = frame.RoundedAt(horizontal == kTextAlignRight ? u0 : u1, 0);
  }
  if (surface_ == nullptr) return;
  Rect limit = surface_->bounds();
  if (clip_) limit = Intersect(limit, *clip_);
  if (limit.Empty()) return;

  // The glyphs' coverage first, on a canvas just large enough for those that show: rendering may
  // wait for FreeType's lock, which a window's mutex must not be held across.
  Rect shown;
  {
    PenWalk walk(*glyphs, text, character_extra_, break_extra);
    for (const char ch : text) {
      const auto code = static_cast<std::uint8_t>(ch);
      const Point origin = frame.RoundedAt(u0 + static_cast<double>(walk.Advance(code)), start_v);
      const Rect& b = glyphs->Metrics(code).bounds;
      if (b.Empty()) continue;
      const Rect placed{origin.x + b.left, origin.y + b.top, origin.x + b.right,
                        origin.y + b.bottom};
      shown = Union(shown, Intersect(placed, limit));
    }
  }
  Coverage canvas;
  canvas.Reset(shown);
  if (!shown.Empty()) {
    PenWalk walk(*glyphs, text, character_extra_, break_extra);
    for (const char ch : text) {
      const auto code = static_cast<std::uint8_t>(ch);
      const Point origin = frame.RoundedAt(u0 + static_cast<double>(walk.Advance(code)), start_v);
      glyphs->AddCoverage(code, origin, canvas);
    }
  }

  const auto band = [&](double top, double bottom) {
    return std::array<Vertex, 4>{frame.At(u0, start_v + top), frame.At(u1, start_v + top),
                                 frame.At(u1, start_v + bottom), frame.At(u0, start_v + bottom)};
  };
  const std::uint32_t ink = Resolve(text_color_);
  std::unique_lock<std::mutex> lock;
  if (window_) lock = std::unique_lock(window_->mutex());
  Rect changed;
  if (background_mode_ == BackgroundMode::kOpaque) {
    changed =
        kernels::FillQuad(*surface_, limit, band(-ascent, descent), Resolve(background_color_));
  }
  const auto line = [&](std::int32_t offset, std::int32_t thickness) {
    changed =
        Union(changed, kernels::FillQuad(*surface_, limit, band(offset, offset + thickness), ink));
  };
  if (font_record_.underline != 0) {
    line(glyphs->underline_offset(), glyphs->underline_thickness());
  }
  if (font_record_.strike_out != 0) {
    line(glyphs->strike_out_offset(), glyphs->strike_out_thickness());
  }
  if (!canvas.area.Empty()) {
    kernels::PaintCoverage(*surface_, canvas, ink);
    changed = Union(changed, canvas.area);
  }
  if (!changed.Empty()) surface_->MarkChangedWithin(changed);
}

}  // namespace tavlo::platform
