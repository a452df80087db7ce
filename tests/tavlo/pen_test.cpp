// The pen, the mix mode, pixels and outlines, read back from the pages and the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <random>
#include <string_view>

#include <tavlo/graphics.h>

#include "platform/drawing/device_context.h"
#include "platform/objects/objects.h"
#include "tavlo/state.h"
#include "tests/support/graphics_fixture.h"
#include "tests/tavlo/drawing_helpers.h"

namespace tavlo::testing {
namespace {

using platform::BackgroundMode;
using platform::RasterOp;

// The 320 by 200 page size of Mode320x200. Every whole-page loop and fill below relies on it, and
// kWidth * kHeight is the pixel count that the colour counts must add up to.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Three distinct palette indices: the page's background, the pen, and the background colour that
// styled gaps take. Because they differ, counting each one tells which pixels were drawn and how.
constexpr std::uint32_t kUnderneath = 3;
constexpr std::uint32_t kPen = 9;
constexpr std::uint32_t kGap = 5;

class PenTest : public GraphicsTest {
 protected:
  // An 8-bit window whose page 0 is all `kUnderneath`, drawn with the default pen and mix mode.
  void OpenEightBit() {
    OpenOrFail(Driver8Bit, Mode320x200);
    // This fill setting stays in force after OpenEightBit returns, so a later bare FillBox call in
    // a test repaints the page with kUnderneath again.
    SetFill(FillSolid, kUnderneath);
    FillBox(0, 0, kWidth - 1, kHeight - 1);
  }
};

// The smallest box holding every pixel of the page that is not `kUnderneath`.
struct Bounds {
  // The left and top edges start far beyond any page coordinate, and the right and bottom edges
  // start at -1, so the first drawn pixel sets all four. A page with nothing drawn leaves these
  // start values in place.
  int left = 1 << 20;
  int top = 1 << 20;
  int right = -1;
  int bottom = -1;
  // The defaulted equality compares all four edges, and operator<< lets a failed EXPECT_EQ print
  // both boxes.
  friend bool operator==(const Bounds&, const Bounds&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
  }
};

// Scans the page row by row and widens the box for each pixel that is not kUnderneath. For
// example, drawn pixels at (90, 100) and (110, 95) give the box (90, 95)-(110, 100).
Bounds DrawnBounds(const platform::Surface& page) {
  Bounds b;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.PixelAt(x, y) == kUnderneath) continue;
      b.left = std::min(b.left, x);
      b.top = std::min(b.top, y);
      b.right = std::max(b.right, x);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

// When the counts of two values add up to kWidth * kHeight, no third value appears anywhere on the
// page.
int CountValue(const platform::Surface& page, std::uint32_t value) {
  int count = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) count += page.PixelAt(x, y) == value ? 1 : 0;
  }
  return count;
}

// One circle to draw, given by aspect values, viewport origin, centre and radius, together with
// the box its outline must fill exactly. The field types match the arguments of the drawing calls.
struct ExtremesCase {
  std::string_view name;
  std::uint16_t aspect_x, aspect_y;
  std::int16_t origin_x, origin_y;
  std::int16_t x, y;
  std::uint16_t radius;
  Bounds expected;
};
// Makes a failing case print its name rather than its raw bytes.
void PrintTo(const ExtremesCase& c, std::ostream* out) { *out << c.name; }

class CircleExtremesTest : public PenTest, public ::testing::WithParamInterface<ExtremesCase> {};

// The radius reaches exactly as far as the aspect values say: 10000 / aspect times the radius,
// truncated.
TEST_P(CircleExtremesTest, OutlineReachesItsRadiiAndNoFurther) {
  const ExtremesCase& c = GetParam();
  OpenEightBit();
  // The viewport is unclipped, and its origin shifts the centre. In "viewport_origin", centre (0,
  // 0) at origin (30, 40) with radius 5 gives the box (25, 35)-(35, 45).
  SetViewportRect(c.origin_x, c.origin_y, kWidth - 1, kHeight - 1, false);
  SetAspectValues(c.aspect_x, c.aspect_y);
  SetPenColor(kPen);
  // The horizontal reach is 10000 / aspect_x times the radius and the vertical reach is 10000 /
  // aspect_y times it. In "rows_halved", 10000 / 20000 × 10 gives 5 rows each way (95 to 105). In
  // "correction_truncates", 10000 / 30000 × 10 = 3.33 becomes 3 (97 to 103). "cut_at_the_corner"
  // keeps only the quarter that lies on the page.
  DrawCircle(c.x, c.y, c.radius);
  ASSERT_EQ(LastResult(), ResultOk);
  const auto page = Page(0);
  EXPECT_EQ(DrawnBounds(*page), c.expected);
  // The pen and background counts together cover the page, so the outline draws in no other
  // colour.
  EXPECT_EQ(CountValue(*page, kPen) + CountValue(*page, kUnderneath), kWidth * kHeight);
}

// The lambda turns each case's name into the test's name suffix, so the names must be distinct and
// usable as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Pen, CircleExtremesTest,
    ::testing::Values(
        ExtremesCase{"unit_aspect", 10000, 10000, 0, 0, 100, 100, 10, {90, 90, 110, 110}},
        ExtremesCase{"rows_halved", 10000, 20000, 0, 0, 100, 100, 10, {90, 95, 110, 105}},
        ExtremesCase{"columns_doubled", 5000, 10000, 0, 0, 100, 100, 10, {80, 90, 120, 110}},
        ExtremesCase{"correction_truncates", 10000, 30000, 0, 0, 100, 100, 10, {90, 97, 110, 103}},
        ExtremesCase{"viewport_origin", 10000, 10000, 30, 40, 0, 0, 5, {25, 35, 35, 45}},
        ExtremesCase{"radius_zero", 10000, 10000, 0, 0, 50, 60, 0, {50, 60, 50, 60}},
        ExtremesCase{"cut_at_the_corner", 10000, 10000, 0, 0, 0, 0, 30, {0, 0, 30, 30}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// DrawEllipseArc(x, y, 0, 90, 20, 10) runs from (x + 20, y) counter-clockwise up to (x, y - 10):
// the upper right quarter and nothing else.
TEST_F(PenTest, QuarterArcRunsFromRightUpToTop) {
  OpenEightBit();
  SetPenColor(kPen);
  DrawEllipseArc(100, 100, 0, 90, 20, 10);
  ASSERT_EQ(LastResult(), ResultOk);
  const auto page = Page(0);
  // Angle 0 is the start point, 20 columns right of the centre.
  EXPECT_EQ(page->PixelAt(120, 100), kPen);
  // Angle 90 lies above the centre, because rows grow downwards. Its distance is the vertical
  // radius of 10.
  EXPECT_EQ(page->PixelAt(100, 90), kPen);
  // No pixel lies left of column 100 or below row 100, so none of the other three quarters is
  // drawn.
  EXPECT_EQ(DrawnBounds(*page), (Bounds{100, 90, 120, 100}));
}

struct SameArcCase {
  std::string_view name;
  std::uint16_t start, end;            // as drawn
  std::uint16_t same_start, same_end;  // an arc that must look the same
};
// Names the case in failure output.
void PrintTo(const SameArcCase& c, std::ostream* out) { *out << c.name; }

class SameArcTest : public PenTest, public ::testing::WithParamInterface<SameArcCase> {};

// Angles are taken modulo 360 through their sine and cosine; equal rays give the whole ellipse.
TEST_P(SameArcTest, AnglesBeyondAFullTurnDrawTheSameArc) {
  const SameArcCase& c = GetParam();
  OpenEightBit();
  SetPenColor(kPen);
  // The equivalent arc is drawn first and kept as the picture to compare against.
  DrawEllipseArc(100, 100, c.same_start, c.same_end, 30, 20);
  const auto expected = Page(0);
  // The fill left by OpenEightBit is still kUnderneath, so this clears the page before the case's
  // own arc is drawn.
  FillBox(0, 0, kWidth - 1, kHeight - 1);
  DrawEllipseArc(100, 100, c.start, c.end, 30, 20);
  EXPECT_TRUE(SamePicture(*Page(0), *expected, c.name));
}

// 450 and 90 are a full turn apart, and so are 400 and 40. Start 0 with end 360, or 720 with 0,
// gives equal rays, the same as 0 with 0: the whole ellipse.
INSTANTIATE_TEST_SUITE_P(Pen, SameArcTest,
                         ::testing::Values(SameArcCase{"start_450_is_90", 450, 180, 90, 180},
                                           SameArcCase{"end_400_is_40", 300, 400, 300, 40},
                                           SameArcCase{"0_to_360_is_whole", 0, 360, 0, 0},
                                           SameArcCase{"720_to_0_is_whole", 720, 0, 0, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The sixteen raster operations on palette indices, computed here from their definitions.
TEST_F(PenTest, MixModesCombinePenAndPixelAsTheirTableSays) {
  // Pen and pixel values with different bit patterns, so every operation gives its own result. For
  // example, xor gives 0x69, or gives 0x7B and and gives 0x12.
  constexpr std::uint32_t P = 0x33;
  constexpr std::uint32_t D = 0x5A;
  // Indexed by mode % 16: 0 copies the pen, 1 xors, 13 gives 0, 14 gives all ones and 15 leaves
  // the pixel as it is.
  const std::function<std::uint32_t(std::uint32_t, std::uint32_t)> kOps[16] = {
      [](auto p, auto) { return p; },          [](auto p, auto d) { return p ^ d; },
      [](auto p, auto d) { return p | d; },    [](auto p, auto d) { return p & d; },
      [](auto p, auto) { return ~p; },         [](auto, auto d) { return ~d; },
      [](auto p, auto d) { return ~(p ^ d); }, [](auto p, auto d) { return ~(p | d); },
      [](auto p, auto d) { return ~(p & d); }, [](auto p, auto d) { return ~p & d; },
      [](auto p, auto d) { return ~p | d; },   [](auto p, auto d) { return p & ~d; },
      [](auto p, auto d) { return p | ~d; },   [](auto, auto) { return 0u; },
      [](auto, auto) { return 0xFFFFFFFFu; },  [](auto, auto d) { return d; }};
  OpenOrFail(Driver8Bit, Mode320x200);
  SetPenColor(P);
  // Modes 16 to 31 repeat the 16 operations with an opaque background, so mode % 16 picks the
  // expected one.
  for (std::int16_t mode = 0; mode < 32; ++mode) {
    SCOPED_TRACE(mode);
    // Each mode starts from a page that is all D again, so earlier modes leave no trace.
    SetFill(FillSolid, D);
    FillBox(0, 0, kWidth - 1, kHeight - 1);
    SetMixMode(mode);
    ASSERT_EQ(LastResult(), ResultOk);
    DrawCircle(100, 100, 10);
    const auto page = Page(0);
    // The page keeps 8 bits, so only the low byte of the operation counts. Mode 4 gives ~0x33 =
    // 0xFFFFFFCC, which reads back as 0xCC.
    EXPECT_EQ(page->PixelAt(110, 100), kOps[mode % 16](P, D) & 0xFF);
    // A circle draws only its outline, so its centre must keep D in every mode.
    EXPECT_EQ(page->PixelAt(100, 100), D);  // inside the outline: untouched
  }
}

// On the desktop driver the operations act on RGB values, and the window shows the same.
TEST_F(PenTest, MixModesActOnRgbInTheDesktopDriver) {
  OpenOrFail(DriverDesktop, Mode320x200);
  const std::uint32_t pen_rgb = 0x123456;
  const std::uint32_t under_rgb = 0xF0C030;
  struct Row {
    std::int16_t mode;
    std::uint32_t expected_rgb;
  };
  // Expected RGB words for xor (0x123456 ^ 0xF0C030 = 0xE2F466), not-pen (0xEDCBA9), not-pixel
  // (0x0F3FCF) and all ones (white), with each result cut to 24 bits.
  for (const Row& row : {Row{1, pen_rgb ^ under_rgb}, Row{4, ~pen_rgb & 0xFFFFFF},
                         Row{5, ~under_rgb & 0xFFFFFF}, Row{14, 0xFFFFFF}}) {
    SCOPED_TRACE(row.mode);
    // In the desktop driver, colours are given as ColorValue of an RGB word rather than as palette
    // indices.
    SetFill(FillSolid, ColorValue(under_rgb));
    FillBox(0, 0, kWidth - 1, kHeight - 1);
    SetPenColor(ColorValue(pen_rgb));
    SetMixMode(row.mode);
    DrawCircle(50, 50, 20);
    // (70, 50) is the rightmost point of the circle around (50, 50) with radius 20. The page and
    // the window must both hold the combined colour.
    EXPECT_EQ(Page(0)->RgbAt(70, 50), row.expected_rgb);
    EXPECT_EQ(Window()->RgbAt(70, 50), row.expected_rgb);
  }
}

// Exclusive-or twice gives back every pixel, on the page and on the window, however the outlines
// lie; PlotPixel still sets its pixel outright.
TEST_F(PenTest, ExclusiveOrOutlinesDrawnTwiceRestoreEveryPixel) {
  OpenOrFail(Driver8Bit, Mode320x200);
  // A fixed seed makes the random page the same on every run.
  std::mt19937 rng(20261211);
  std::uniform_int_distribution<std::uint32_t> colour(0, 255);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // PlotPixel sets pixels outright, so the page holds exactly these random indices.
      PlotPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour(rng));
    }
  }
  const auto before = Page(0);
  const auto window_before = Window();
  SetMixMode(1);
  // A nonzero pen changes every pixel that the xor outline touches.
  SetPenColor(0xA5);
  // The outlines include huge radii, centres far off the page, an arc whose equal angles give a
  // whole ellipse, and a radius of 1. The same calls repeated toggle the same pixels, so the
  // second pass undoes the first.
  auto outlines = [] {
    DrawCircle(160, 100, 50);
    DrawCircle(0, 0, 65535);
    DrawCircle(-32768, 32767, 40000);
    DrawEllipseArc(300, 20, 30, 300, 90, 25);
    DrawEllipseArc(10, 190, 0, 0, 1, 200);
  };
  outlines();
  // The first pass must change something, or the restore check below would prove nothing.
  EXPECT_FALSE(SamePicture(*Page(0), *before, "xor_once"));
  outlines();
  EXPECT_TRUE(SamePicture(*Page(0), *before, "xor_twice"));
  EXPECT_TRUE(WindowBecomes(*window_before, "xor_twice_window"));

  // Even in xor mode, plotting the same pixel twice leaves 77 rather than cancelling out.
  PlotPixel(5, 5, 77);
  PlotPixel(5, 5, 77);
  EXPECT_EQ(Page(0)->PixelAt(5, 5), 77u);
}

// A styled pen draws part of the solid pen's outline. Its gaps take the background colour in the
// opaque background mode and keep what was there in the transparent one.
TEST_F(PenTest, StyledPensLeaveGapsThatTheBackgroundModeFills) {
  OpenEightBit();
  SetPenColor(kPen);
  DrawCircle(160, 100, 40);
  // The solid outline's pixel count is the reference for the styled ones. A circle of radius 40
  // has about 251 pixels around it, so more than 200 shows that a real outline was drawn.
  const int solid = CountValue(*Page(0), kPen);
  ASSERT_GT(solid, 200);
  for (std::uint16_t style : {LineDotted, LineDashDot, LineDashed, LineDashDotDot}) {
    // Mode 0 copies the pen with a transparent background, and mode 16 copies it with an opaque
    // one.
    for (const std::int16_t mode : {std::int16_t{0}, std::int16_t{16}}) {
      SCOPED_TRACE(::testing::Message() << "style " << style << " mode " << mode);
      SetFill(FillSolid, kUnderneath);
      FillBox(0, 0, kWidth - 1, kHeight - 1);
      // Gaps in opaque mode take kGap, which is counted separately from both the pen and the page.
      SetBackgroundColor(kGap);
      SetMixMode(mode);
      SetPenStyle(style, 0, 1);
      DrawCircle(160, 100, 40);
      const auto page = Page(0);
      const int on = CountValue(*page, kPen);
      const int gaps = CountValue(*page, kGap);
      EXPECT_GT(on, 0);
      EXPECT_LT(on, solid);
      if (mode == 16) {
        // Opaque gaps fill exactly the pixels that the pen skipped, so together they make up the
        // solid outline.
        EXPECT_EQ(on + gaps, solid);
      } else {
        // With a transparent background the gaps keep kUnderneath.
        EXPECT_EQ(gaps, 0);
      }
      EXPECT_EQ(on + gaps + CountValue(*page, kUnderneath), kWidth * kHeight);
      // Every pixel drawn lies on the circle.
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          if (page->PixelAt(x, y) == kUnderneath) continue;
          // Each drawn pixel must lie within one pixel of radius 40, so neither pen nor gaps stray
          // from the circle.
          EXPECT_NEAR(std::hypot(x - 160.0, y - 100.0), 40.0, 1.0) << x << ", " << y;
        }
      }
    }
  }
}

TEST_F(PenTest, InvisibleStylesDrawNothing) {
  OpenEightBit();
  SetPenColor(kPen);
  for (std::uint16_t style : {std::uint16_t{5}, std::uint16_t{6}}) {
    // Styles 5 and 6 are accepted (ResultOk) but draw nothing.
    SetPenStyle(style, 0, 1);
    EXPECT_EQ(LastResult(), ResultOk);
    DrawCircle(100, 100, 30);
    EXPECT_EQ(CountValue(*Page(0), kUnderneath), kWidth * kHeight) << style;
  }
}

// A refused style keeps the pen and its settings; a new colour keeps the style, and a new style
// keeps the colour.
TEST_F(PenTest, PenKeepsItsColourAndStyleAcrossChangesAndRefusals) {
  OpenEightBit();
  // Reads the library's internal state directly, to see the pen handle and the stored style
  // settings.
  auto& state = internal::State();
  SetPenColor(40);
  // The pattern 0x1234 is stored with the style even for a dashed pen, as the checks after the
  // refusal show.
  SetPenStyle(LineDashed, 0x1234, 1);
  platform::PenRecord pen = platform::PenOf(state.pen);
  EXPECT_EQ(pen.style, platform::PenStyle::kDash);
  EXPECT_EQ(pen.width, 1u);
  EXPECT_EQ(pen.color, ToDeviceColor(40));

  // The handle is kept so the check below can show that a refused style made no new pen.
  const platform::PenHandle before = state.pen;
  SetPenStyle(7, 0, 1);
  EXPECT_EQ(LastResult(), ResultBadParameter);
  EXPECT_EQ(state.pen, before);
  EXPECT_EQ(state.line_style, LineDashed);
  EXPECT_EQ(state.line_pattern, 0x1234);

  // Width 3 goes into the new pen, and the colour change that follows keeps both the style and the
  // width.
  SetPenStyle(LineDashDot, 0, 3);
  SetPenColor(41);
  pen = platform::PenOf(state.pen);
  EXPECT_EQ(pen.style, platform::PenStyle::kDashDot);
  EXPECT_EQ(pen.width, 3u);
  EXPECT_EQ(pen.color, ToDeviceColor(41));
  // The lock is held while both device contexts are read.
  std::lock_guard lock(state.lock);
  // The window context and the page context hold the same pen, and the text colour follows the pen
  // colour.
  for (platform::DeviceContext* dc : {state.window_dc, state.page_dc.get()}) {
    EXPECT_EQ(dc->pen(), state.pen);
    EXPECT_EQ(dc->text_color(), ToDeviceColor(41));
  }
}

struct MixModeCase {
  std::int16_t mode;
  std::int16_t result;
  RasterOp op;  // afterwards, with the previous mode 6 (not-xor, transparent)
  BackgroundMode background;
};
// Names the case by its mode.
void PrintTo(const MixModeCase& c, std::ostream* out) { *out << "mode " << c.mode; }

class MixModeTest : public PenTest, public ::testing::WithParamInterface<MixModeCase> {};

TEST_P(MixModeTest, AcceptsZeroToThirtyOneAndSetsBothContexts) {
  const MixModeCase& c = GetParam();
  OpenEightBit();
  // Mode 6 (not-xor, transparent) is set first, so a refused mode can be seen to leave it in
  // place.
  SetMixMode(6);
  SetMixMode(c.mode);
  EXPECT_EQ(LastResult(), c.result);
  auto& state = internal::State();
  std::lock_guard lock(state.lock);
  // Both contexts must agree after every call.
  for (platform::DeviceContext* dc : {state.window_dc, state.page_dc.get()}) {
    EXPECT_EQ(dc->raster_op(), c.op);
    EXPECT_EQ(dc->background_mode(), c.background);
  }
}

// Mode 17 is 16 + 1: xor with an opaque background. Mode 31 is 16 + 15: no-op, opaque. Modes -16,
// -1, 32 and -32768 are refused without wrapping, and mode 6 stays in force.
INSTANTIATE_TEST_SUITE_P(
    Pen, MixModeTest,
    ::testing::Values(
        MixModeCase{0, ResultOk, RasterOp::kCopyPen, BackgroundMode::kTransparent},
        MixModeCase{15, ResultOk, RasterOp::kNop, BackgroundMode::kTransparent},
        MixModeCase{16, ResultOk, RasterOp::kCopyPen, BackgroundMode::kOpaque},
        MixModeCase{17, ResultOk, RasterOp::kXorPen, BackgroundMode::kOpaque},
        MixModeCase{31, ResultOk, RasterOp::kNop, BackgroundMode::kOpaque},
        MixModeCase{32, ResultBadParameter, RasterOp::kNotXorPen, BackgroundMode::kTransparent},
        MixModeCase{-1, ResultBadParameter, RasterOp::kNotXorPen, BackgroundMode::kTransparent},
        MixModeCase{-16, ResultBadParameter, RasterOp::kNotXorPen, BackgroundMode::kTransparent},
        MixModeCase{-32768, ResultBadParameter, RasterOp::kNotXorPen,
                    BackgroundMode::kTransparent}));

TEST_F(PenTest, PlotPixelIsViewportRelativeAndIgnoresPenAndMixMode) {
  OpenEightBit();
  // The viewport is unclipped, with its origin at page (10, 20).
  SetViewportRect(10, 20, kWidth - 1, kHeight - 1, false);
  SetPenColor(kPen);
  // Xor mode and a pen colour are set only to show that PlotPixel ignores both.
  SetMixMode(1);
  // Viewport (0, 0) is page (10, 20).
  PlotPixel(0, 0, 200);
  PlotPixel(-10, -20, 256 + 7);  // the page's corner; colours wrap at the palette size
  // Page column -1 lies off the page, so nothing is drawn and the result is still ResultOk.
  PlotPixel(-11, 0, 1);          // off the page: nothing
  PlotPixel(32767, 32767, 1);
  ASSERT_EQ(LastResult(), ResultOk);
  // The expected page is all kUnderneath apart from the two plotted pixels.
  auto expected = Picture(kWidth, kHeight, 8, kUnderneath);
  expected->SetPixelAt(10, 20, 200);
  expected->SetPixelAt(0, 0, 7);
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "plot_pixel"));
}

// Drawing on the shown page shows at once; drawing on a hidden page leaves the window alone.
TEST_F(PenTest, OutlinesReachTheWindowOnlyFromTheShownPage) {
  OpenOrFail(Driver8Bit, Mode320x200);
  SetPenColor(kPen);
  SetDrawPage(1);
  DrawCircle(60, 60, 20);
  PlotPixel(1, 1, kPen);
  // OpenOrFail alone shows a black window, and drawing on page 1 must not change it.
  auto black = Picture(kWidth, kHeight, 32, 0);
  EXPECT_TRUE(SamePicture(*Window(), *black, "hidden_page_window"));
  const auto hidden = Page(1);
  // (80, 60) is the rightmost point of the circle.
  EXPECT_EQ(hidden->PixelAt(80, 60), kPen);
  EXPECT_EQ(hidden->PixelAt(1, 1), kPen);

  SetDrawPage(0);
  DrawCircle(60, 60, 20);
  PlotPixel(1, 1, kPen);
  auto window = Picture(kWidth, kHeight, 32, 0);
  // Page 0 was never filled, so its other pixels stay 0 and show black. Only the pen's pixels take
  // the palette's RGB.
  const std::uint32_t pen_rgb = DefaultPaletteRedFirst()[kPen];
  // The same drawing went onto both pages, so page 1's pen pixels mark where the window must show
  // the pen.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (hidden->PixelAt(x, y) == kPen) window->SetPixelAt(x, y, pen_rgb);
    }
  }
  EXPECT_TRUE(WindowBecomes(*window, "shown_page_window"));
}

// An aspect value of 0 would divide by zero: the outline is refused instead.
TEST_F(PenTest, ZeroAspectValueDrawsNothingAndIsRefused) {
  OpenEightBit();
  SetPenColor(kPen);
  // Each aspect value is zeroed in turn, while the other stays 10000.
  for (auto [aspect_x, aspect_y] : {std::pair<std::uint16_t, std::uint16_t>{0, 10000},
                                    std::pair<std::uint16_t, std::uint16_t>{10000, 0}}) {
    SetAspectValues(aspect_x, aspect_y);
    DrawCircle(100, 100, 10);
    EXPECT_EQ(LastResult(), ResultBadParameter);
    DrawEllipseArc(100, 100, 0, 90, 10, 10);
    EXPECT_EQ(LastResult(), ResultBadParameter);
  }
  // Neither refused call drew anything.
  EXPECT_EQ(CountValue(*Page(0), kUnderneath), kWidth * kHeight);
}

TEST_F(PenTest, WithoutAWindowEveryOperationIsRefusedAndTheColourRecorded) {
  // SetPenColor comes last, so that its refusal can be checked along with the recorded colour.
  const std::function<void()> operations[] = {[] { SetPenStyle(LineDashed, 0, 1); },
                                              [] { SetMixMode(1); },
                                              [] { PlotPixel(1, 1, 1); },
                                              [] { DrawEllipseArc(1, 1, 0, 90, 5, 5); },
                                              [] { DrawCircle(1, 1, 5); },
                                              [] { SetPenColor(33); }};
  for (const auto& operation : operations) {
    operation();
    EXPECT_EQ(LastResult(), ResultNotOpen);
  }
  // Even though the call was refused, the colour is stored.
  EXPECT_EQ(internal::State().pen_color, 33u);
  OpenOrFail(Driver8Bit, Mode320x200);
  // Opening replaces the stored colour with NamedColor[250].
  EXPECT_EQ(internal::State().pen_color, NamedColor[250]);
}

}  // namespace
}  // namespace tavlo::testing
