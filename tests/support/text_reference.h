#pragma once

// Text as it should look, worked out straight from FreeType for a font file, without the
// library's glyph cache, layout or kernels: the tests' expectation of every text pixel.
//
// The rules it follows: a cell `height` pixels high is the face's Windows ascent plus descent
// (OS/2 table) scaled to that height, which gives the em size; the ascent is its share of the
// cell, rounded. Glyphs are FreeType's own hinted renderings, one after another along the base
// line at their hinted advances plus the character extra, the break extra spread over the spaces
// (the first ones one more). Coverage of overlapping glyphs adds up to 255 at most.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/drawing/surface.h"

namespace tavlo::testing {

class ReferenceFont {
 public:
  // The face at `path` for a cell `height` pixels high, its glyphs turned `degrees` (0 or 90)
  // counter-clockwise.
  ReferenceFont(const std::string& path, int height, int degrees = 0);
  ~ReferenceFont();
  ReferenceFont(const ReferenceFont&) = delete;
  ReferenceFont& operator=(const ReferenceFont&) = delete;

  bool ok() const { return face_ != nullptr; }
  int ascent() const { return ascent_; }
  int descent() const { return height_ - ascent_; }
  int height() const { return height_; }
  int degrees() const { return degrees_; }
  // FreeType's numbers for the face at this size, in pixels below the base line (negative above).
  double underline_centre() const;

  struct Glyph {
    int advance = 0;  // along the base line
    // The bitmap's top-left pixel from the origin, y down, and its coverage row by row.
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
  };
  // The glyph of Unicode code point `c`.
  Glyph Render(char32_t c) const;

 private:
  void* library_ = nullptr;
  void* face_ = nullptr;
  int height_ = 0;
  int ascent_ = 0;
  int degrees_ = 0;
};

// How a text is placed: the alignment codes of SetTextAlignment and the spacing of
// SetCharSpacing.
struct ReferenceLayout {
  int horizontal = 0;  // 0 left, 1 centre, 2 right
  int vertical = 0;    // 0 top, 1 bottom, 2 base line
  int extra = 0;
  int break_extra = 0;
};

struct ReferenceText {
  std::int64_t width = 0;
  platform::Point next_position;  // where the current position goes
};

// Draws ASCII `text` into `picture` as the library should, with reference point `at`: pixels
// inside `clip` (surface coordinates) take `ink` where coverage is 128 or more on a paletted
// picture, or the blend of `ink` (0x00RRGGBB) over them on a 32-bit one.
ReferenceText DrawReferenceText(platform::Surface& picture, const ReferenceFont& font,
                                std::string_view text, platform::Point at,
                                const ReferenceLayout& layout, std::uint32_t ink,
                                const platform::Rect& clip);

// The width of `text` along its base line.
std::int64_t ReferenceWidth(const ReferenceFont& font, std::string_view text, int extra,
                            int break_extra);

}  // namespace tavlo::testing
