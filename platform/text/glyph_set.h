#pragma once

// The glyphs of one face at one size and direction, rendered by FreeType from the font file that
// the font catalogue chose. A set renders each of the 256 single-byte codes once, when a text
// first needs it, and keeps the result for the life of the set; sets of the same style are
// shared, so that drawing a text again loads and renders nothing. Every function is safe to call
// from any thread.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/text/font_catalog.h"

struct FT_SizeRec_;

namespace tavlo::platform {

// What a set draws: the face and what must be made up for it, the size and the direction.
struct GlyphStyle {
  FontFile file;
  // Above 0 the height of the text cell (ascent plus descent) in pixels; below 0 the height of
  // the em; 0 a 16-pixel cell. Heights beyond 65535 pixels count as 65535.
  std::int32_t height = 0;
  // The direction of the base line and of each glyph's up, in tenths of a degree counter-clockwise
  // on the screen; any value, taken modulo 3600.
  std::int32_t escapement = 0;
  friend bool operator==(const GlyphStyle&, const GlyphStyle&) = default;
};

// Coverage values, 0 (none) to 255 (full), of the pixels of `area` row by row from the top.
struct Coverage {
  Rect area;
  std::vector<std::uint8_t> values;

  // Zero coverage over `new_area`.
  void Reset(const Rect& new_area);
  // The values of row y, area.top <= y < area.bottom, from column area.left on.
  std::uint8_t* Row(std::int32_t y) {
    return values.data() +
           static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(area.Width());
  }
};

// Where a glyph's pixels lie relative to its origin on the base line (y grows downward), and how
// far the origin of the next glyph lies along the base line.
struct GlyphMetrics {
  Rect bounds;
  std::int32_t advance = 0;
};

class GlyphSet {
 public:
  // The set of `style`, shared with every other user of the same style; null when FreeType cannot
  // read the file, the face has no outlines, or the size cannot be set.
  static std::shared_ptr<GlyphSet> For(const GlyphStyle& style);
  ~GlyphSet();
  GlyphSet(const GlyphSet&) = delete;
  GlyphSet& operator=(const GlyphSet&) = delete;

  // In whole pixels; ascent + descent is the cell height. The offsets say where the first row of
  // the line lies below the base line.
  std::int32_t ascent() const { return ascent_; }
  std::int32_t descent() const { return descent_; }
  std::int32_t underline_offset() const { return underline_offset_; }
  std::int32_t underline_thickness() const { return underline_thickness_; }
  std::int32_t strike_out_offset() const { return strike_out_offset_; }
  std::int32_t strike_out_thickness() const { return strike_out_thickness_; }
  // The unit vector of the base line's direction on the screen, x right and y up; exact for
  // multiples of 90 degrees.
  double direction_cos() const { return cos_; }
  double direction_sin() const { return sin_; }

  // Renders every code of `text` that the set has not rendered yet. Metrics and AddCoverage need
  // it first.
  void Prepare(std::string_view text);
  // A prepared code's metrics. A code without a glyph in the face has the face's missing glyph.
  const GlyphMetrics& Metrics(std::uint8_t code) const { return glyphs_[code].metrics; }
  // Adds (saturating at 255) the coverage of a prepared code's glyph with its origin at `origin`
  // to the part of `canvas` that it overlaps.
  void AddCoverage(std::uint8_t code, Point origin, Coverage& canvas) const;

 private:
  struct Face;
  struct Glyph {
    std::atomic<bool> ready{false};
    GlyphMetrics metrics;
    // Rows of metrics.bounds.Width() values; empty for a glyph without pixels and for one too
    // large to keep, which AddCoverage renders again each time, only where the canvas lies.
    std::vector<std::uint8_t> image;
    bool kept = true;
  };

  GlyphSet() = default;
  static std::shared_ptr<Face> OpenFace(const FontFile& file);
  bool SetUp(std::shared_ptr<Face> face, const GlyphStyle& style);
  void Render(std::uint8_t code, Glyph& glyph);
  void RenderPart(std::uint8_t code, Point origin, const Rect& part, Coverage& canvas) const;

  std::shared_ptr<Face> face_;
  FT_SizeRec_* size_ = nullptr;  // this set's size within the shared face
  std::uint32_t glyph_flags_ = 0;
  bool embolden_ = false;
  long embolden_strength_ = 0;    // 26.6 pixels
  std::array<long, 4> matrix_{};  // 16.16: xx, xy, yx, yy
  std::int32_t ascent_ = 0;
  std::int32_t descent_ = 0;
  std::int32_t underline_offset_ = 0;
  std::int32_t underline_thickness_ = 1;
  std::int32_t strike_out_offset_ = 0;
  std::int32_t strike_out_thickness_ = 1;
  double cos_ = 1;
  double sin_ = 0;
  std::array<Glyph, 256> glyphs_;
};

}  // namespace tavlo::platform
