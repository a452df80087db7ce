// Text in the platform layer: the quadrilateral fill and the coverage painter against references
// written the slow way, glyph sets against FreeType's own renderings, and device contexts drawing
// text from several threads at once.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/drawing/device_context.h"
#include "platform/drawing/surface.h"
#include "platform/drawing/text_kernels.h"
#include "platform/objects/objects.h"
#include "platform/text/font_catalog.h"
#include "platform/text/glyph_set.h"
#include "tests/platform/dc_test_support.h"
#include "tests/support/picture.h"
#include "tests/support/text_reference.h"

namespace tavlo::platform {
namespace {

using kernels::Vertex;
using tavlo::testing::ReferenceFont;
using tavlo::testing::SamePicture;
using test::MemoryDc;

// --- FillQuad ---

// Whether the centre of pixel (x, y) lies inside the convex polygon: on the same side of every
// edge.
bool CentreInside(const std::array<Vertex, 4>& q, int x, int y) {
  // The sample point is the pixel's centre, so an edge on whole pixels cuts between pixels, not
  // through them.
  const double px = x + 0.5;
  const double py = y + 0.5;
  int positive = 0;
  int negative = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const Vertex& a = q[i];
    const Vertex& b = q[(i + 1) % 4];
    // The sign of this cross product tells which side of edge a to b the centre lies on.
    const double cross = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    if (cross > 0) ++positive;
    if (cross < 0) ++negative;
  }
  // A zero cross product counts for neither side, so centres on an edge are inside, and either
  // winding of the corners passes.
  return positive == 0 || negative == 0;
}

class FillQuadDepths : public ::testing::TestWithParam<int> {};

TEST_P(FillQuadDepths, SetsThePixelsWhoseCentresAreInsideAndWithinTheLimit) {
  const int bpp = GetParam();
  // The seed differs by depth, yet each run draws the same quads.
  std::mt19937 rng(1234 + bpp);
  // Centres range past the 64 by 48 surface, so many quads lie partly or wholly off it.
  std::uniform_real_distribution<double> place(-20, 84);
  std::uniform_real_distribution<double> size(0.3, 40);
  std::uniform_real_distribution<double> turn(0, 2 * std::numbers::pi);
  std::uniform_int_distribution<int> edge(-5, 70);
  const std::uint32_t value = bpp == 32 ? 0x00ABCDEF : test::MaxValue(bpp) / 2 + 1;
  for (int round = 0; round < 300; ++round) {
    // Paletted depths get a full colour table; 32-bit surfaces get none.
    auto surface = Surface::Create(64, 48, bpp, bpp <= 8 ? 1 << bpp : 0);
    // The surface starts as noise, so any pixel written outside the quad or the limit shows up as
    // a difference.
    test::FillNoise(*surface, rng);
    auto expected = test::Copy(*surface);
    const double cx = place(rng);
    const double cy = place(rng);
    const double hw = size(rng);
    const double hh = size(rng);
    const double a = turn(rng);
    const double c = std::cos(a);
    const double s = std::sin(a);
    // These are a rectangle's corners, half-width hw and half-height hh, turned by a about (cx,
    // cy); they are listed in order around it, so consecutive corners form its edges.
    const std::array<Vertex, 4> quad = {Vertex{cx - hw * c + hh * s, cy - hw * s - hh * c},
                                        Vertex{cx + hw * c + hh * s, cy + hw * s - hh * c},
                                        Vertex{cx + hw * c - hh * s, cy + hw * s + hh * c},
                                        Vertex{cx - hw * c - hh * s, cy - hw * s + hh * c}};
    // The random limit may be empty or inverted; cutting it to the surface keeps the reference
    // loop on real pixels.
    Rect limit{edge(rng), edge(rng), edge(rng), edge(rng)};
    limit = Intersect(limit, surface->bounds());
    // This starts empty and grows to the box of the pixels set, which FillQuad must return
    // exactly.
    Rect inside;
    for (int y = limit.top; y < limit.bottom; ++y) {
      for (int x = limit.left; x < limit.right; ++x) {
        if (!CentreInside(quad, x, y)) continue;
        expected->SetPixelAt(x, y, value);
        inside = Union(inside, Rect{x, y, x + 1, y + 1});
      }
    }
    const Rect touched = kernels::FillQuad(*surface, limit, quad, value);
    ASSERT_TRUE(SamePicture(*surface, *expected, "fill_quad_" + std::to_string(bpp)))
        << "round " << round;
    ASSERT_EQ(touched, inside) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Text, FillQuadDepths, ::testing::Values(1, 4, 8, 32));

// Centres x + 0.5 fall between 3 and 11 for x from 3 to 10, so the filled box is exactly the
// corners' box.
TEST(FillQuad, AnUprightRectangleOnWholePixelsFillsExactlyItsPixels) {
  auto surface = Surface::Create(20, 20, 8, 256);
  const std::array<Vertex, 4> quad = {Vertex{3, 4}, Vertex{11, 4}, Vertex{11, 9}, Vertex{3, 9}};
  EXPECT_EQ(kernels::FillQuad(*surface, surface->bounds(), quad, 7), (Rect{3, 4, 11, 9}));
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool in = x >= 3 && x < 11 && y >= 4 && y < 9;
      ASSERT_EQ(surface->PixelAt(x, y), in ? 7u : 0u) << x << ", " << y;
    }
  }
}

// The band spans 1e18 either way, but only the limit's columns 5 to 24 and the centre rows 2.5,
// 3.5 and 4.5 are filled.
TEST(FillQuad, CornersFarOffCostOnlyTheRowsWithinTheLimit) {
  auto surface = Surface::Create(30, 10, 8, 256);
  constexpr double kFar = 1e18;
  const std::array<Vertex, 4> band = {Vertex{-kFar, 2}, Vertex{kFar, 2}, Vertex{kFar, 5},
                                      Vertex{-kFar, 5}};
  EXPECT_EQ(kernels::FillQuad(*surface, Rect{5, 0, 25, 10}, band, 9), (Rect{5, 2, 25, 5}));
  // This quad is 1e-9 wide, too thin to hold any centre, so nothing is set and an empty box comes
  // back.
  const std::array<Vertex, 4> tall = {Vertex{0, -kFar}, Vertex{1e-9, -kFar}, Vertex{1e-9, kFar},
                                      Vertex{0, kFar}};
  EXPECT_TRUE(kernels::FillQuad(*surface, surface->bounds(), tall, 9).Empty());
  const std::array<Vertex, 4> nan = {Vertex{NAN, NAN}, Vertex{NAN, 1}, Vertex{1, NAN},
                                     Vertex{0, 0}};
  kernels::FillQuad(*surface, surface->bounds(), nan, 9);  // no crash; what it sets is moot
}

// --- PaintCoverage ---

struct CoverageCase {
  int bpp;
  std::uint32_t under;
  std::uint32_t value;
  std::uint8_t coverage;
  std::uint32_t result;
};

// Paletted pixels take the value from half coverage up; 32-bit ones blend, each channel
// (value * c + under * (255 - c) + 127) / 255, worked out by hand.
constexpr CoverageCase kCoverageCases[] = {
    {8, 3, 200, 0, 3},
    {8, 3, 200, 127, 3},
    {8, 3, 200, 128, 200},
    {8, 3, 200, 255, 200},
    {4, 3, 12, 127, 3},
    {4, 3, 12, 128, 12},
    {1, 0, 1, 127, 0},
    {1, 0, 1, 200, 1},
    {32, 0x000000, 0xFFFFFF, 128, 0x808080},
    {32, 0x102030, 0xF0E0D0, 64, 0x485058},
    {32, 0x102030, 0xF0E0D0, 0, 0x102030},
    {32, 0x102030, 0xF0E0D0, 255, 0xF0E0D0},
};

class PaintCoverageTable : public ::testing::TestWithParam<CoverageCase> {};

// For example, the blue channel, 0x30 under and 0xD0 over at coverage 64, gives (208 * 64 + 48 *
// 191 + 127) / 255 = 94, which is 0x5E.
TEST_P(PaintCoverageTable, ThresholdOnPalettesAndBlendOnRgb) {
  const CoverageCase& c = GetParam();
  auto surface = Surface::Create(9, 5, c.bpp, c.bpp <= 8 ? 1 << c.bpp : 0);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 9; ++x) surface->SetPixelAt(x, y, c.under);
  }
  Coverage canvas;
  // The coverage covers columns 2 to 6 and rows 1 to 3; pixels outside it must keep the under
  // value.
  canvas.Reset(Rect{2, 1, 7, 4});
  std::fill(canvas.values.begin(), canvas.values.end(), c.coverage);
  kernels::PaintCoverage(*surface, canvas, c.value);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool in = x >= 2 && x < 7 && y >= 1 && y < 4;
      ASSERT_EQ(surface->PixelAt(x, y), in ? c.result : c.under) << x << ", " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Text, PaintCoverageTable, ::testing::ValuesIn(kCoverageCases));

// --- Glyph sets ---

// The file the catalogue gives a built-in face.
FontFile FileOf(const char* face, std::int32_t weight = 400, std::uint8_t italic = 0) {
  // FindFontFile returns an optional; an empty FontFile stands for no match, so callers check its
  // path.
  FontRecord font;
  std::strcpy(font.face.data(), face);
  font.weight = weight;
  font.italic = italic;
  return FindFontFile(font).value_or(FontFile{});
}

TEST(GlyphSet, OneSetPerStyleSharedByAllWhoAskForIt) {
  const FontFile arial = FileOf("Arial");
  ASSERT_FALSE(arial.path.empty());
  // Sets are keyed by file, height and escapement. The same key returns the same shared pointer,
  // and any change of size or escapement gives a different set.
  const std::shared_ptr<GlyphSet> first = GlyphSet::For({arial, 16, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GlyphSet::For({arial, 16, 0}), first) << "the face was set up again";
  EXPECT_NE(GlyphSet::For({arial, 17, 0}), first);
  EXPECT_NE(GlyphSet::For({arial, 16, 900}), first);
  EXPECT_EQ(GlyphSet::For({arial, 16, 3600}), GlyphSet::For({arial, 16, 3600}));
}

TEST(GlyphSet, NoSetForAFileThatIsNoFont) {
  // A missing file, a file that is not a font, and a face index the file lacks all give a null
  // pointer, not a set.
  EXPECT_EQ(GlyphSet::For({FontFile{"/no/such/font.ttf"}, 16, 0}), nullptr);
  EXPECT_EQ(GlyphSet::For({FontFile{"/proc/self/status"}, 16, 0}), nullptr);
  FontFile arial = FileOf("Arial");
  arial.index = 7;  // a face the file does not have
  EXPECT_EQ(GlyphSet::For({arial, 16, 0}), nullptr);
}

struct CellCase {
  std::int32_t height;
  int cell;
};

class CellTable : public ::testing::TestWithParam<CellCase> {};

// The cell is ascent plus descent. A positive height is the cell itself, 0 gives 16, a negative
// height is an em (20 gives 22), and 100000 stops at 65535.
TEST_P(CellTable, TheCellIsTheHeightAskedFor) {
  const CellCase& c = GetParam();
  const FontFile times = FileOf("Times New Roman");
  const std::shared_ptr<GlyphSet> set = GlyphSet::For({times, c.height, 0});
  ASSERT_NE(set, nullptr);
  // The reference font works from cell heights; an em height of h gives a cell of h times the
  // face's cell over its em.
  const int cell = c.cell;
  EXPECT_EQ(set->ascent() + set->descent(), cell);
  const ReferenceFont reference(times.path, cell);
  EXPECT_EQ(set->ascent(), reference.ascent());
}

// Liberation Serif: Windows ascent 1825, descent 443, 2048 units to the em. An em of 20 pixels is
// a cell of 20 * 2268 / 2048 = 22.1 pixels.
INSTANTIATE_TEST_SUITE_P(Text, CellTable,
                         ::testing::Values(CellCase{16, 16}, CellCase{40, 40}, CellCase{0, 16},
                                           CellCase{1, 1}, CellCase{-20, 22},
                                           CellCase{100000, 65535}));

// Bytes of the code page and the characters they stand for, typed from its table.
struct CodeCase {
  std::uint8_t byte;
  char32_t character;
};

class CodePageTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodePageTable, EachByteDrawsItsWindows1252Character) {
  const CodeCase& c = GetParam();
  const FontFile arial = FileOf("Arial");
  const std::shared_ptr<GlyphSet> set = GlyphSet::For({arial, 40, 0});
  ASSERT_NE(set, nullptr);
  // A single byte with no terminator, passed as a view of length one.
  const char text[] = {static_cast<char>(c.byte)};
  // The byte is prepared before its metrics are read.
  set->Prepare(std::string_view(text, 1));
  const ReferenceFont reference(arial.path, 40);
  const ReferenceFont::Glyph glyph = reference.Render(c.character);
  const GlyphMetrics& m = set->Metrics(c.byte);
  EXPECT_EQ(m.advance, glyph.advance);
  // The glyph's box is built from the reference's left, top, width and rows, all relative to the
  // origin.
  EXPECT_EQ(m.bounds,
            (Rect{glyph.left, glyph.top, glyph.left + glyph.width, glyph.top + glyph.rows}));
}

INSTANTIATE_TEST_SUITE_P(Text, CodePageTable,
                         ::testing::Values(CodeCase{'A', U'A'}, CodeCase{0x80, U'\u20AC'},
                                           CodeCase{0x8A, U'\u0160'}, CodeCase{0x9F, U'\u0178'},
                                           CodeCase{0xA9, U'\u00A9'}, CodeCase{0xE9, U'\u00E9'},
                                           CodeCase{0xFF, U'\u00FF'}));

// The ink of a glyph drawn alone: how many pixels it covers at all, and its box.
struct Ink {
  int pixels = 0;
  Rect box;
};
Ink InkOf(const GlyphSet& set, std::uint8_t code) {
  Coverage canvas;
  // A 200 by 200 canvas around the origin holds a glyph drawn there whole.
  canvas.Reset(Rect{-100, -100, 100, 100});
  set.AddCoverage(code, Point{0, 0}, canvas);
  Ink ink;
  for (int y = canvas.area.top; y < canvas.area.bottom; ++y) {
    for (int x = canvas.area.left; x < canvas.area.right; ++x) {
      // Every pixel with any coverage counts as ink, and the box grows around it.
      if (canvas.Row(y)[x - canvas.area.left] == 0) continue;
      ++ink.pixels;
      ink.box = Union(ink.box, Rect{x, y, x + 1, y + 1});
    }
  }
  return ink;
}

TEST(GlyphSet, CoverageAddsUpToFullAndNoFurther) {
  const FontFile arial = FileOf("Arial");
  const std::shared_ptr<GlyphSet> set = GlyphSet::For({arial, 40, 0});
  ASSERT_NE(set, nullptr);
  set->Prepare("W");
  const ReferenceFont reference(arial.path, 40);
  const ReferenceFont::Glyph glyph = reference.Render(U'W');
  // Glyph rows wider than 16 pixels are added several bytes at a time, so the test needs them.
  ASSERT_GT(glyph.width, 16) << "rows long enough to be added several bytes at a time";
  // Coverage already there, of every value; the canvas cuts the glyph's left columns off.
  Coverage canvas;
  // With the glyph's origin at x = 3 and the canvas starting at x = 5, the glyph's left columns
  // fall outside and must be cut off.
  canvas.Reset(Rect{5, -40, 70, 20});
  // The added 1000 keeps the sum positive: x * 37 + y * 11 is at least 185 - 440 = -255 on this
  // canvas.
  const auto before = [](int x, int y) { return (x * 37 + y * 11 + 1000) % 256; };
  for (int y = canvas.area.top; y < canvas.area.bottom; ++y) {
    for (int x = canvas.area.left; x < canvas.area.right; ++x) {
      canvas.Row(y)[x - canvas.area.left] = static_cast<std::uint8_t>(before(x, y));
    }
  }
  const Point origin{3, 0};
  set->AddCoverage('W', origin, canvas);
  for (int y = canvas.area.top; y < canvas.area.bottom; ++y) {
    for (int x = canvas.area.left; x < canvas.area.right; ++x) {
      // Canvas coordinates moved into the reference glyph's bitmap, whose box starts at origin
      // plus (left, top).
      const int gx = x - origin.x - glyph.left;
      const int gy = y - origin.y - glyph.top;
      const bool on = gx >= 0 && gx < glyph.width && gy >= 0 && gy < glyph.rows;
      const int added = on ? glyph.coverage[static_cast<std::size_t>(gy * glyph.width + gx)] : 0;
      // Coverage adds and stops at 255, the full value.
      ASSERT_EQ(canvas.Row(y)[x - canvas.area.left], std::min(255, before(x, y) + added))
          << x << ", " << y;
    }
  }
}

TEST(GlyphSet, MadeUpBoldIsWiderAndMadeUpItalicLeansRight) {
  const FontFile regular = FileOf("Arial");
  FontFile bold = regular;
  bold.synthetic_bold = true;
  FontFile italic = regular;
  italic.synthetic_italic = true;
  const auto plain = GlyphSet::For({regular, 60, 0});
  const auto heavy = GlyphSet::For({bold, 60, 0});
  const auto slanted = GlyphSet::For({italic, 60, 0});
  ASSERT_TRUE(plain && heavy && slanted);
  for (const auto& set : {plain, heavy, slanted}) set->Prepare("l");
  const Ink plain_ink = InkOf(*plain, 'l');
  const Ink heavy_ink = InkOf(*heavy, 'l');
  const Ink slanted_ink = InkOf(*slanted, 'l');
  // Made-up bold widens the advance and adds over a quarter more ink; made-up italic keeps the
  // advance.
  EXPECT_GT(heavy->Metrics('l').advance, plain->Metrics('l').advance);
  EXPECT_GT(heavy_ink.pixels, plain_ink.pixels * 5 / 4);
  EXPECT_EQ(slanted->Metrics('l').advance, plain->Metrics('l').advance);
  // The stem's top moves right by about a fifth of its height, its foot stays.
  EXPECT_GT(slanted_ink.box.right - plain_ink.box.right, plain_ink.box.Height() / 8);
  // The foot of the stem moves at most 2 pixels.
  EXPECT_LE(std::abs(slanted_ink.box.left - plain_ink.box.left), 2);
}

// With escapement 900, the direction cosine is 0 and the sine is 1.
TEST(GlyphSet, AQuarterTurnTurnsEachGlyph) {
  const FontFile arial = FileOf("Arial");
  const auto upright = GlyphSet::For({arial, 40, 0});
  const auto turned = GlyphSet::For({arial, 40, 900});
  upright->Prepare("L");
  turned->Prepare("L");
  const Rect& u = upright->Metrics('L').bounds;
  const Rect& t = turned->Metrics('L').bounds;
  // Turned counter-clockwise: what stood above the base line now lies left of it.
  EXPECT_EQ(t.Width(), u.Height());
  EXPECT_EQ(t.Height(), u.Width());
  EXPECT_LE(t.right, 1);
  EXPECT_EQ(turned->Metrics('L').advance, upright->Metrics('L').advance);
  EXPECT_EQ(turned->direction_cos(), 0.0);
  EXPECT_EQ(turned->direction_sin(), 1.0);
}

// --- Device contexts ---

FontHandle MakeFont(const char* face, std::int32_t height, std::int32_t escapement = 0,
                    std::uint8_t underline = 0, std::uint8_t strike_out = 0) {
  FontRecord font;
  std::strcpy(font.face.data(), face);
  font.height = height;
  font.escapement = escapement;
  font.underline = underline;
  font.strike_out = strike_out;
  return CreateFont(font);
}

// Even with an opaque background and update-position alignment, a font whose family is not found
// draws nothing, moves nothing and measures zero.
TEST(TextOut, AFontOfNoKnownFamilyDrawsNothingAndMovesNothing) {
  MemoryDc dc(Surface::Create(50, 20, 8, 256));
  const FontHandle font = MakeFont("No Such Family", 16);
  dc->SelectFont(font);
  dc->SetTextAlign(kTextAlignUpdatePosition);
  dc->SetBackgroundMode(BackgroundMode::kOpaque);
  dc->MoveTo(Point{3, 4});
  dc->TextOut("text");
  EXPECT_EQ(dc->position(), (Point{3, 4}));
  EXPECT_EQ(dc->TextExtent("text"), TextSize{});
  EXPECT_TRUE(SamePicture(*dc.surface, *Surface::Create(50, 20, 8, 256), "text_no_family"));
  dc->SelectFont(StockFont());
  DeleteObject(font);
}

// The text is only spaces, so every pixel of colour 5 belongs to the strike-out line.
TEST(TextOut, StrikeOutRunsAcrossTheTextAboveTheBaseLine) {
  MemoryDc dc(Surface::Create(120, 60, 8, 256));
  const FontHandle font = MakeFont("Arial", 40, 0, 0, 1);
  dc->SelectFont(font);
  dc->SetTextColor(PaletteIndexColor(5));
  dc->SetBackgroundMode(BackgroundMode::kTransparent);
  dc->SetTextAlign(kTextAlignBaseline);
  dc->MoveTo(Point{10, 40});
  dc->TextOut("   ");  // no ink of its own
  const auto width = static_cast<int>(dc->TextExtent("   ").width);
  int first = -1;
  int last = -1;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 120; ++x) {
      if (dc.surface->PixelAt(x, y) != 5) continue;
      // No strike-out pixel lies outside the text's measured width, starting at x = 10.
      ASSERT_TRUE(x >= 10 && x < 10 + width) << x << ", " << y;
      if (first < 0) first = y;
      last = y;
    }
  }
  ASSERT_GE(first, 0);
  // Every row from the first to the last is filled across the whole width, so the line is solid.
  for (int y = first; y <= last; ++y) {
    for (int x = 10; x < 10 + width; ++x) ASSERT_EQ(dc.surface->PixelAt(x, y), 5u);
  }
  // Between the base line and the top of the small letters.
  EXPECT_LT(last, 40);
  // The top of the line lies less than half the 40-pixel height above the base line.
  EXPECT_GT(first, 40 - 20);
  dc->SelectFont(StockFont());
  DeleteObject(font);
}

// Threads drawing with fonts of their own and fonts in common at the same time, each on its own
// context: the glyph sets are shared, and whichever thread renders a glyph first, every thread
// draws the same picture.
TEST(TextOut, ContextsOnSeveralThreadsDrawTheSame) {
  constexpr int kThreads = 4;
  constexpr std::string_view kText = "Pack my box with five dozen liquor jugs 0123456789";
  // Each drawing uses its own context and surface; the font is deselected before it is deleted.
  const auto draw = [&](int height, std::int32_t escapement) {
    MemoryDc dc(Surface::Create(300, 300, 32));
    const FontHandle font = MakeFont("Times New Roman", height, escapement);
    dc->SelectFont(font);
    dc->SetTextColor(Rgb(250, 200, 100));
    dc->SetBackgroundMode(BackgroundMode::kTransparent);
    dc->MoveTo(Point{150, 150});
    dc->TextOut(kText);
    dc->SelectFont(StockFont());
    DeleteObject(font);
    return dc.surface;
  };
  // Heights no other test asks for, so that the threads find no glyph rendered yet.
  std::vector<std::shared_ptr<Surface>> pictures(kThreads * 2);
  {
    // The jthreads join when this block ends, so every picture is written before the comparisons
    // below.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        // The even slots all use the one shared font, height 23 turned by 450; the odd slots use a
        // height unique to the thread.
        pictures[static_cast<std::size_t>(2 * i)] = draw(23, 450);
        pictures[static_cast<std::size_t>(2 * i + 1)] = draw(31 + i, 0);
      });
    }
  }
  // Each shared-font picture must match the first one.
  for (int i = 1; i < kThreads; ++i) {
    EXPECT_TRUE(SamePicture(*pictures[static_cast<std::size_t>(2 * i)], *pictures[0],
                            "text_threads_" + std::to_string(i)));
  }
  // The fonts of their own were rendered while other sizes of the same face were in use.
  const FontFile times = FileOf("Times New Roman");
  for (int i = 0; i < kThreads; ++i) {
    const std::shared_ptr<GlyphSet> set = GlyphSet::For({times, 31 + i, 0});
    const ReferenceFont reference(times.path, 31 + i);
    // The text is all ASCII, so each byte is its character; glyphs without ink, such as the space,
    // are checked by advance only.
    for (const char ch : kText) {
      const ReferenceFont::Glyph glyph = reference.Render(static_cast<unsigned char>(ch));
      const GlyphMetrics& m = set->Metrics(static_cast<std::uint8_t>(ch));
      ASSERT_EQ(m.advance, glyph.advance) << ch << " at " << 31 + i;
      if (glyph.width == 0) continue;
      ASSERT_EQ(m.bounds,
                (Rect{glyph.left, glyph.top, glyph.left + glyph.width, glyph.top + glyph.rows}))
          << ch << " at " << 31 + i;
    }
  }
}

}  // namespace
}  // namespace tavlo::platform
