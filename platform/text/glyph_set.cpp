// Glyph sets on FreeType. One lock serialises every FreeType call of the process: a FreeType face
// and its sizes serve one thread at a time, and faces are shared between sets. Rendered glyphs
// are read without the lock, each published by its own ready flag.

#include "platform/text/glyph_set.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/text/single_byte_text.h"

namespace tavlo::platform {

namespace {

constexpr std::int32_t kDefaultCellHeight = 16;
constexpr std::int32_t kMaxHeight = 65535;
// Glyphs of more pixels than this are not kept: at such sizes a set of 256 would hold hundreds of
// megabytes, and only the part of a glyph that lies on the surface is worth rendering.
constexpr std::int64_t kMaxKeptPixels = 128 * 128;
// Sets kept for reuse beyond those in use. A program that draws in many sizes and directions
// makes a set for each; the oldest unused ones go.
constexpr std::size_t kMaxCachedSets = 16;
// The slant of a made-up italic: x grows by this much of y (about 12 degrees), in 16.16.
constexpr FT_Fixed kSyntheticSlant = 0x0366A;
// The span callback's columns are 16-bit: a canvas is rendered in strips no wider than this.
constexpr std::int32_t kMaxStripWidth = 16384;

std::mutex& FreeTypeMutex() {
  static auto* const mutex = new std::mutex;
  return *mutex;
}

// The process's FreeType library, made on first use and kept; null when FreeType cannot start.
// Under FreeTypeMutex.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }();
  return library;
}

long RoundToPixel26(long value) { return (value + 32) & -64; }
std::int32_t Pixels26(long value) { return static_cast<std::int32_t>(RoundToPixel26(value) / 64); }
long FloorPixel26(long value) { return value & -64; }
long CeilPixel26(long value) { return (value + 63) & -64; }

FT_Fixed Fixed(double value) { return static_cast<FT_Fixed>(std::llrint(value * 65536.0)); }

// Eight byte-wise sums at once, each held at 255: glyph rows are mostly shorter than a vector
// loop's stride, so the bytes are added within a word. The low seven bits of each byte add
// without crossing into the next; bit 7 of that sum is the carry into bit 7, from which come the
// byte's top bit and its carry out.
std::uint64_t AddSaturated(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7Full;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::uint64_t low = (a & kLow) + (b & kLow);
  const std::uint64_t sum = low ^ ((a ^ b) & kHigh);
  const std::uint64_t carry = ((a & b) | ((a | b) & low)) & kHigh;
  return sum | (carry >> 7) * 0xFF;
}

}  // namespace

void Coverage::Reset(const Rect& new_area) {
  area = new_area.Empty() ? Rect{} : new_area;
  values.assign(static_cast<std::size_t>(area.Width()) * static_cast<std::size_t>(area.Height()),
                0);
}

// A face of a font file, shared by the sets of every size and direction. Made, used and done
// under FreeTypeMutex.
struct GlyphSet::Face {
  std::string path;
  std::int32_t index = 0;
  FT_Face face = nullptr;

  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

// Faces in use are shared by the sets of every size and direction. Under FreeTypeMutex.
std::shared_ptr<GlyphSet::Face> GlyphSet::OpenFace(const FontFile& file) {
  static auto* const open_faces = new std::vector<std::weak_ptr<Face>>;
  std::erase_if(*open_faces, [](const std::weak_ptr<Face>& face) { return face.expired(); });
  for (const std::weak_ptr<Face>& open : *open_faces) {
    std::shared_ptr<Face> face = open.lock();
    if (face && face->path == file.path && face->index == file.index) return face;
  }
  auto face = std::make_shared<Face>();
  face->path = file.path;
  face->index = file.index;
  if (FT_New_Face(Library(), face->path.c_str(), face->index, &face->face) != 0) {
    face->face = nullptr;
    return nullptr;
  }
  open_faces->push_back(face);
  return face;
}

namespace {

// Sets recently asked for, newest first. Under FreeTypeMutex.
std::vector<std::shared_ptr<GlyphSet>>& CachedSets() {
  static auto* const sets = new std::vector<std::shared_ptr<GlyphSet>>;
  return *sets;
}

// The style each cached set was made for, beside it.
std::vector<GlyphStyle>& CachedStyles() {
  static auto* const styles = new std::vector<GlyphStyle>;
  return *styles;
}

}  // namespace

std::shared_ptr<GlyphSet> GlyphSet::For(const GlyphStyle& style) {
  // Sets are let go only once the lock is released: a set's destruction takes the lock itself.
  std::shared_ptr<GlyphSet> evicted;
  std::shared_ptr<GlyphSet> made;
  std::lock_guard lock(FreeTypeMutex());
  std::vector<std::shared_ptr<GlyphSet>>& sets = CachedSets();
  std::vector<GlyphStyle>& styles = CachedStyles();
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (styles[i] == style) {
      std::rotate(sets.begin(), sets.begin() + static_cast<std::ptrdiff_t>(i),
                  sets.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      std::rotate(styles.begin(), styles.begin() + static_cast<std::ptrdiff_t>(i),
                  styles.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return sets.front();
    }
  }
  if (Library() == nullptr) return nullptr;
  std::shared_ptr<Face> face = OpenFace(style.file);
  if (!face) return nullptr;

  made.reset(new GlyphSet);
  if (!made->SetUp(std::move(face), style)) {
    // Its destruction takes the lock: it goes once this function has released it.
    evicted = std::move(made);
    return nullptr;
  }
  sets.insert(sets.begin(), made);
  styles.insert(styles.begin(), style);
  if (sets.size() > kMaxCachedSets) {
    evicted = std::move(sets.back());
    sets.pop_back();
    styles.pop_back();
  }
  return made;
}

GlyphSet::~GlyphSet() {
  std::lock_guard lock(FreeTypeMutex());
  if (size_ != nullptr) FT_Done_Size(size_);
  face_.reset();
}

bool GlyphSet::SetUp(std::shared_ptr<Face> face, const GlyphStyle& style) {
  face_ = std::move(face);
  const FT_Face f = face_->face;
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) return false;
  FT_Size size = nullptr;
  if (FT_New_Size(f, &size) != 0) return false;
  size_ = size;
  if (FT_Activate_Size(size) != 0) return false;

  // The cell is the face's ascent and descent as the OS/2 table gives them for this purpose, or
  // as the horizontal header gives them, or the em split 4 to 1.
  const std::int64_t em_units = f->units_per_EM;
  std::int64_t ascent_units = em_units * 4 / 5;
  std::int64_t descent_units = em_units - ascent_units;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent_units = os2->usWinAscent;
    descent_units = os2->usWinDescent;
  } else if (f->ascender - f->descender > 0) {
    ascent_units = f->ascender;
    descent_units = -f->descender;
  }
  const std::int64_t cell_units = ascent_units + descent_units;

  std::int64_t height = std::clamp(style.height, -kMaxHeight, kMaxHeight);
  if (height == 0) height = kDefaultCellHeight;
  std::int64_t em_26 = 0;
  std::int64_t cell = 0;
  if (height > 0) {
    cell = height;
    em_26 = (height * 64 * em_units + cell_units / 2) / cell_units;
  } else {
    em_26 = -height * 64;
    cell = (-height * cell_units + em_units / 2) / em_units;
  }
  em_26 = std::max<std::int64_t>(em_26, 1);
  cell = std::max<std::int64_t>(cell, 1);
  ascent_ = static_cast<std::int32_t>((cell * ascent_units + cell_units / 2) / cell_units);
  descent_ = static_cast<std::int32_t>(cell) - ascent_;
  if (FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(em_26), 72, 72) != 0) return false;

  // Font units to pixels at the size FreeType really set (hinted faces may round it).
  const double scale = static_cast<double>(f->size->metrics.y_scale) / 65536.0 / 64.0;
  const auto line = [&](double centre_units_up, double thickness_units, std::int32_t& offset,
                        std::int32_t& thickness) {
    thickness =
        std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(thickness_units * scale)));
    offset = static_cast<std::int32_t>(std::lround(-centre_units_up * scale - thickness / 2.0));
  };
  const double underline_size =
      f->underline_thickness > 0 ? f->underline_thickness : static_cast<double>(em_units) / 20.0;
  line(f->underline_position, underline_size, underline_offset_, underline_thickness_);
  // An underline stays below the base line and, where there is room, within the cell.
  underline_offset_ = std::max(0, std::min(underline_offset_, descent_ - underline_thickness_));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    line(os2->yStrikeoutPosition - os2->yStrikeoutSize / 2.0, os2->yStrikeoutSize,
         strike_out_offset_, strike_out_thickness_);
  } else {
    line(static_cast<double>(ascent_units) / 3.0, underline_size, strike_out_offset_,
         strike_out_thickness_);
  }

  // Quarter turns are exact, so that text turned by them lands on whole pixels.
  const std::int32_t tenths = ((style.escapement % 3600) + 3600) % 3600;
  constexpr std::array<std::array<double, 2>, 4> kQuarterTurns = {
      {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};
  if (tenths % 900 == 0) {
    cos_ = kQuarterTurns[static_cast<std::size_t>(tenths / 900)][0];
    sin_ = kQuarterTurns[static_cast<std::size_t>(tenths / 900)][1];
  } else {
    const double radians = tenths * (3.14159265358979323846 / 1800.0);
    cos_ = std::cos(radians);
    sin_ = std::sin(radians);
  }
  // The slant of a made-up italic, then the turn: x' = xx x + xy y, y' = yx x + yy y, y up.
  const double slant =
      style.file.synthetic_italic ? static_cast<double>(kSyntheticSlant) / 65536.0 : 0.0;
  matrix_ = {Fixed(cos_), Fixed(cos_ * slant - sin_), Fixed(sin_), Fixed(sin_ * slant + cos_)};

  // A made-up bold widens each stroke by a 24th of the em, at least a pixel, and each advance
  // by as much.
  embolden_ = style.file.synthetic_bold;
  if (embolden_) {
    const long em = FT_MulFix(f->units_per_EM, f->size->metrics.y_scale);
    embolden_strength_ = std::max(64L, RoundToPixel26(em / 24));
  }
  glyph_flags_ = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
  return true;
}

void GlyphSet::Prepare(std::string_view text) {
  std::bitset<256> wanted;
  for (const char ch : text) {
    const auto code = static_cast<std::uint8_t>(ch);
    if (!glyphs_[code].ready.load(std::memory_order_acquire)) wanted.set(code);
  }
  if (wanted.none()) return;
  std::lock_guard lock(FreeTypeMutex());
  // Should FreeType refuse the size, the glyphs are published empty rather than left for
  // readers to meet half made.
  const bool size_active = FT_Activate_Size(size_) == 0;
  for (std::size_t code = 0; code < wanted.size(); ++code) {
    Glyph& glyph = glyphs_[code];
    if (!wanted.test(code) || glyph.ready.load(std::memory_order_relaxed)) continue;
    if (size_active) Render(static_cast<std::uint8_t>(code), glyph);
    glyph.ready.store(true, std::memory_order_release);
  }
}

namespace {

// Loads a glyph and gives it the made-up weight and slant and the turn. Under FreeTypeMutex, with
// the set's size active. Null when the glyph has no outline.
FT_Outline* LoadOutline(FT_Face face, std::uint8_t code, std::uint32_t flags, bool embolden,
                        long strength, const std::array<long, 4>& m, long* advance) {
  const FT_UInt index = FT_Get_Char_Index(face, CodePointOfWindows1252(code));
  if (FT_Load_Glyph(face, index, static_cast<FT_Int32>(flags)) != 0) return nullptr;
  const FT_GlyphSlot slot = face->glyph;
  *advance = slot->metrics.horiAdvance + (embolden ? strength : 0);
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
  if (embolden) FT_Outline_EmboldenXY(&slot->outline, strength, strength);
  if (m != std::array<long, 4>{0x10000, 0, 0, 0x10000}) {
    FT_Matrix matrix{m[0], m[1], m[2], m[3]};
    FT_Outline_Transform(&slot->outline, &matrix);
  }
  return &slot->outline;
}

}  // namespace

void GlyphSet::Render(std::uint8_t code, Glyph& glyph) {
  const FT_Face f = face_->face;
  long advance = 0;
  FT_Outline* const outline =
      LoadOutline(f, code, glyph_flags_, embolden_, embolden_strength_, matrix_, &advance);
  glyph.metrics.advance = Pixels26(advance);
  if (outline == nullptr) return;

  FT_BBox box;
  FT_Outline_Get_CBox(outline, &box);
  const long left = FloorPixel26(box.xMin) / 64;
  const long right = CeilPixel26(box.xMax) / 64;
  const long bottom_up = FloorPixel26(box.yMin) / 64;
  const long top_up = CeilPixel26(box.yMax) / 64;
  if (left >= right || bottom_up >= top_up) return;
  if ((right - left) * (top_up - bottom_up) > kMaxKeptPixels) {
    // Rows grow downward on the screen: the outline's top is the bounds' first row.
    glyph.metrics.bounds =
        Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(-top_up),
             static_cast<std::int32_t>(right), static_cast<std::int32_t>(-bottom_up)};
    glyph.kept = false;
    return;
  }

  const FT_GlyphSlot slot = f->glyph;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return;
  const auto width = static_cast<std::int32_t>(bitmap.width);
  const auto rows = static_cast<std::int32_t>(bitmap.rows);
  glyph.metrics.bounds = Rect{slot->bitmap_left, -slot->bitmap_top, slot->bitmap_left + width,
                              rows - slot->bitmap_top};
  glyph.image.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
  // A negative pitch lists the rows from the bottom up.
  const std::ptrdiff_t pitch = bitmap.pitch;
  const unsigned char* first_row =
      pitch >= 0 ? bitmap.buffer : bitmap.buffer + (rows - 1) * static_cast<std::ptrdiff_t>(-pitch);
  for (std::int32_t y = 0; y < rows; ++y) {
    std::memcpy(glyph.image.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                first_row + y * pitch, static_cast<std::size_t>(width));
  }
}

void GlyphSet::AddCoverage(std::uint8_t code, Point origin, Coverage& canvas) const {
  const Glyph& glyph = glyphs_[code];
  const Rect& b = glyph.metrics.bounds;
  const Rect placed{origin.x + b.left, origin.y + b.top, origin.x + b.right, origin.y + b.bottom};
  const Rect part = Intersect(placed, canvas.area);
  if (part.Empty()) return;
  if (!glyph.kept) {
    RenderPart(code, origin, part, canvas);
    return;
  }
  const auto width = static_cast<std::size_t>(b.Width());
  const auto count = static_cast<std::size_t>(part.Width());
  for (std::int32_t y = part.top; y < part.bottom; ++y) {
    const std::uint8_t* const source = glyph.image.data() +
                                       static_cast<std::size_t>(y - placed.top) * width +
                                       static_cast<std::size_t>(part.left - placed.left);
    std::uint8_t* const target = canvas.Row(y) + (part.left - canvas.area.left);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
      std::uint64_t under = 0;
      std::uint64_t over = 0;
      std::memcpy(&under, target + i, 8);
      std::memcpy(&over, source + i, 8);
      const std::uint64_t sum = AddSaturated(under, over);
      std::memcpy(target + i, &sum, 8);
    }
    for (; i < count; ++i) {
      const unsigned sum = unsigned{target[i]} + source[i];
      target[i] = static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
    }
  }
}

namespace {

// Where the rasteriser's spans go: a strip of the canvas whose bottom-left pixel is the outline's
// (0, 0), rows upward.
struct SpanTarget {
  Coverage* canvas;
  std::int32_t left;    // the strip's first column on the canvas
  std::int32_t bottom;  // the canvas row of the outline's row 0
};

void AddSpans(int y, int count, const FT_Span* spans, void* user) {
  const auto& target = *static_cast<const SpanTarget*>(user);
  std::uint8_t* const row = target.canvas->Row(target.bottom - y);
  for (int i = 0; i < count; ++i) {
    std::uint8_t* p = row + (target.left - target.canvas->area.left) + spans[i].x;
    for (unsigned n = 0; n < spans[i].len; ++n, ++p) {
      const unsigned sum = unsigned{*p} + spans[i].coverage;
      *p = static_cast<std::uint8_t>(sum > 255 ? 255 : sum);
    }
  }
}

}  // namespace

void GlyphSet::RenderPart(std::uint8_t code, Point origin, const Rect& part,
                          Coverage& canvas) const {
  std::lock_guard lock(FreeTypeMutex());
  if (FT_Activate_Size(size_) != 0) return;
  long advance = 0;
  FT_Outline* const outline = LoadOutline(face_->face, code, glyph_flags_, embolden_,
                                          embolden_strength_, matrix_, &advance);
  if (outline == nullptr) return;
  // The outline is moved so that each strip's bottom-left pixel is its origin: the rasteriser
  // then works near zero whatever the glyph's size, and its 16-bit span columns suffice.
  long moved_x = 0;
  long moved_y = 0;
  for (std::int32_t left = part.left; left < part.right; left += kMaxStripWidth) {
    const std::int32_t right = std::min(part.right, left + kMaxStripWidth);
    // Outline column 0 is canvas column `left`; outline row 0 is canvas row part.bottom - 1.
    const long want_x = (static_cast<long>(origin.x) - left) * 64;
    const long want_y = (static_cast<long>(part.bottom) - origin.y) * 64;
    FT_Outline_Translate(outline, want_x - moved_x, want_y - moved_y);
    moved_x = want_x;
    moved_y = want_y;
    SpanTarget target{&canvas, left, part.bottom - 1};
    FT_Raster_Params params{};
    params.source = outline;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = &AddSpans;
    params.user = &target;
    params.clip_box = FT_BBox{0, 0, right - left, part.Height()};
    FT_Outline_Render(Library(), outline, &params);
  }
}

}  // namespace tavlo::platform
