/*
 * Renders text the reference way with FreeType. ReferenceFont opens a face and sizes it so that
 * the OS/2 Windows ascent plus descent spans the requested cell height, optionally turning glyphs
 * a quarter turn. Render hands out a glyph's hinted advance, bitmap offsets and coverage.
 * ReferenceWidth sums advances and spacing. DrawReferenceText lays glyphs along the base line into
 * a coverage buffer the size of the picture, then writes the clipped part into the surface. A
 * failed constructor leaves face_ null and ok() false; the other members assume ok().
 */
#include "tests/support/text_reference.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavlo::testing {

namespace {

FT_Face AsFace(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

ReferenceFont::ReferenceFont(const std::string& path, int height, int degrees)
    : height_(height), degrees_(degrees) {
  FT_Library library = nullptr;
  // library_ is stored as soon as it exists, so the destructor frees it even when the face fails
  // to open.
  if (FT_Init_FreeType(&library) != 0) return;
  library_ = library;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 == nullptr) {
    FT_Done_Face(face);
    return;
  }
  // Example: win ascent 1854 and descent 434 give a 2288-unit cell; at height 16 with 2048 units
  // per em, the em is 16*2048/2288 ≈ 14.32 pixels (917 in 26.6), and the ascent is
  // round(16*1854/2288) = 13.
  const double cell_units =
      static_cast<double>(os2->usWinAscent) + static_cast<double>(os2->usWinDescent);
  const double em_pixels = height * face->units_per_EM / cell_units;
  // At 72 dpi a point is a pixel, so the 26.6 character size in points is the em size in pixels.
  FT_Set_Char_Size(face, 0, std::lround(em_pixels * 64), 72, 72);
  ascent_ = static_cast<int>(std::lround(height * os2->usWinAscent / cell_units));
  if (degrees == 90) {
    // 16.16 fixed point with xx=0, xy=-1, yx=1, yy=0 maps (x, y) to (-y, x): a counter-clockwise
    // quarter turn in FreeType's y-up space.
    FT_Matrix turn{0, -0x10000, 0x10000, 0};
    FT_Set_Transform(face, &turn, nullptr);
  }
  face_ = face;
}

ReferenceFont::~ReferenceFont() {
  if (face_ != nullptr) FT_Done_Face(AsFace(face_));
  if (library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

double ReferenceFont::underline_centre() const {
  const FT_Face face = AsFace(face_);
  // underline_position is in font units, positive above the base line; y_scale turns it into 26.6
  // pixels, and the sign flip gives pixels below the line.
  return -static_cast<double>(FT_MulFix(face->underline_position, face->size->metrics.y_scale)) /
         64.0;
}

ReferenceFont::Glyph ReferenceFont::Render(char32_t c) const {
  Glyph glyph;
  const FT_Face face = AsFace(face_);
  if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) return glyph;
  const FT_GlyphSlot slot = face->glyph;
  // The metrics are those of the glyph before any turn: hinted, so whole pixels.
  glyph.advance = static_cast<int>(slot->metrics.horiAdvance / 64);
  glyph.left = slot->bitmap_left;
  // bitmap_top counts upward from the base line, so its negation gives the top row in y-down
  // coordinates.
  glyph.top = -slot->bitmap_top;
  glyph.width = static_cast<int>(slot->bitmap.width);
  glyph.rows = static_cast<int>(slot->bitmap.rows);
  for (int y = 0; y < glyph.rows; ++y) {
    // Rows are stepped by pitch, which may include padding, so coverage ends up packed at exactly
    // `width` bytes a row.
    const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
    glyph.coverage.insert(glyph.coverage.end(), row, row + glyph.width);
  }
  return glyph;
}

std::int64_t ReferenceWidth(const ReferenceFont& font, std::string_view text, int extra,
                            int break_extra) {
  const auto spaces = std::count(text.begin(), text.end(), ' ');
  std::int64_t width = 0;
  // Each byte is read as a code point from 0 to 255; the break extra is added once in total,
  // whatever the number of spaces, and not at all without one.
  for (const char ch : text) width += font.Render(static_cast<unsigned char>(ch)).advance + extra;
  if (spaces > 0) width += break_extra;
  return width;
}

ReferenceText DrawReferenceText(platform::Surface& picture, const ReferenceFont& font,
                                std::string_view text, platform::Point at,
                                const ReferenceLayout& layout, std::uint32_t ink,
                                const platform::Rect& clip) {
  ReferenceText result;
  const std::int64_t w = ReferenceWidth(font, text, layout.extra, layout.break_extra);
  result.width = w;
  // From the reference point along the base line to the text's start, and across down to the
  // base line.
  const std::int64_t along = layout.horizontal == 0 ? 0 : layout.horizontal == 1 ? -(w / 2) : -w;
  // Top alignment puts the base line an ascent below the point, bottom alignment a descent above
  // it, and base-line alignment on it.
  const std::int64_t across = layout.vertical == 0   ? font.ascent()
                              : layout.vertical == 1 ? -font.descent()
                                                     : 0;
  const bool turned = font.degrees() == 90;
  // The screen position `u` along and `v` across from the reference point: a quarter turn makes
  // the base line run upward and "down" point right.
  const auto on_screen = [&](std::int64_t u, std::int64_t v) {
    return turned ? platform::Point{static_cast<int>(at.x + v), static_cast<int>(at.y - u)}
                  : platform::Point{static_cast<int>(at.x + u), static_cast<int>(at.y + v)};
  };
  // Left alignment advances the current position by the width along the base line, right alignment
  // moves it back by the width, and centring keeps it.
  result.next_position = layout.horizontal == 0   ? on_screen(w, 0)
                         : layout.horizontal == 2 ? on_screen(-w, 0)
                                                  : at;

  const int width = picture.width();
  const int height = picture.height();
  // Coverage for the whole picture is gathered before any pixel is written, so overlapping glyphs
  // add up instead of blending twice.
  std::vector<int> coverage(static_cast<std::size_t>(width) * height, 0);
  const auto spaces = std::count(text.begin(), text.end(), ' ');
  std::int64_t spaces_seen = 0;
  std::int64_t pen = 0;
  for (const char ch : text) {
    const ReferenceFont::Glyph glyph = font.Render(static_cast<unsigned char>(ch));
    const platform::Point origin = on_screen(along + pen, across);
    for (int j = 0; j < glyph.rows; ++j) {
      for (int i = 0; i < glyph.width; ++i) {
        const int x = origin.x + glyph.left + i;
        const int y = origin.y + glyph.top + j;
        // Only pixels off the picture are dropped here; the clip applies when writing.
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        int& c = coverage[static_cast<std::size_t>(y) * width + x];
        c = std::min(255, c + glyph.coverage[static_cast<std::size_t>(j) * glyph.width + i]);
      }
    }
    pen += glyph.advance + layout.extra;
    if (ch == ' ') {
      // This runs only on a space, so `spaces` is not zero; example: break extra 7 over 3 spaces
      // gives 7/3 = 2 each, and the first space gets one more for the remainder 1, totalling 7.
      pen += layout.break_extra / spaces + (spaces_seen < layout.break_extra % spaces ? 1 : 0);
      ++spaces_seen;
    }
  }

  // The clip is half-open, left and top included, right and bottom excluded, and is cut to the
  // picture.
  for (int y = std::max(0, clip.top); y < std::min(height, clip.bottom); ++y) {
    for (int x = std::max(0, clip.left); x < std::min(width, clip.right); ++x) {
      const int c = coverage[static_cast<std::size_t>(y) * width + x];
      // Indices cannot be blended, so paletted pictures take the ink where coverage reaches half.
      if (picture.bits_per_pixel() <= 8) {
        if (c >= 128) picture.SetPixelAt(x, y, ink);
        continue;
      }
      if (c == 0) continue;
      const std::uint32_t under = picture.PixelAt(x, y);
      std::uint32_t mixed = 0;
      for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>(ink >> shift & 0xFF);
        const int b = static_cast<int>(under >> shift & 0xFF);
        // Rounded per channel; example: ink 255 over 0 at coverage 128 gives (32640+127)/255 =
        // 128. The top byte stays zero.
        mixed |= static_cast<std::uint32_t>((a * c + b * (255 - c) + 127) / 255) << shift;
      }
      picture.SetPixelAt(x, y, mixed);
    }
  }
  return result;
}

}  // namespace tavlo::testing
