// Fills, the user pattern, the background colour, and the boxes painted with them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <tavlo/graphics.h>

#include "platform/drawing/device_context.h"
#include "platform/objects/objects.h"
#include "tavlo/state.h"
#include "tests/support/graphics_fixture.h"
#include "tests/tavlo/drawing_helpers.h"

namespace tavlo::testing {
namespace {

using platform::BackgroundMode;

// Checks how the library paints boxes: hatch fills and user patterns in both background modes, the
// background and hollow fills, refused fill codes, viewport origins with 16-bit wraparound,
// viewport erase and screen clear. Each test opens a driver and draws through the public calls. It
// then builds the expected page with Picture and Paint in raw page values (palette indices, or
// red-first RGB at 32 bits) and compares the page and the window, which AsWindow derives from that
// page. Library state, brush handles and the live object count show whether settings persist or
// are released. In Mode320x200 a box clipped to the page ends at kWidth - 1 and kHeight - 1.
constexpr int kWidth = 320;
constexpr int kHeight = 200;

// How a colour value of the test lands on a page and on the window, per driver.
struct Driver {
  // Driver number passed to OpenOrFail; it is also compared with DriverDesktop and Driver1Bit to
  // choose how colours convert.
  std::int16_t code;
  // Depth of the expected page picture, so SamePicture compares it at the depth of the library's
  // page.
  int bits_per_pixel;
};
constexpr Driver kDriver1{Driver1Bit, 1};
constexpr Driver kDriver2{Driver4Bit, 4};
constexpr Driver kDriver3{Driver8Bit, 8};
// kDriver9 is the only one whose page holds RGB words rather than palette indices.
constexpr Driver kDriver9{DriverDesktop, 32};

// Test colours: small indices in the palette drivers, red-first RGB words in the desktop driver.
std::uint32_t ColorFor(const Driver& driver, std::uint32_t index_or_rgb) {
  // ColorValue turns a red-first word into the library's colour value, but the page still stores
  // it red first. So library calls take this result, while expected pictures use the raw number.
  // Palette drivers take the index unchanged.
  return driver.code == DriverDesktop ? ColorValue(index_or_rgb) : index_or_rgb;
}
std::uint32_t WindowRgb(const Driver& driver, std::uint32_t page_value) {
  if (driver.code == DriverDesktop) return page_value;
  // A two-entry driver shows index 0 as black and any other value as white.
  if (driver.code == Driver1Bit) return page_value == 0 ? 0x000000 : 0xffffff;
  // Other palette drivers show the default palette, so this holds only while no palette change has
  // been made; index 9 maps to DefaultPaletteRedFirst()[9].
  return DefaultPaletteRedFirst()[page_value];
}

// The same picture through the window's eyes.
std::shared_ptr<platform::Surface> AsWindow(const Driver& driver, const platform::Surface& page) {
  // The window is always compared at 32 bits, whatever the page depth.
  auto window = Picture(page.width(), page.height(), 32, 0);
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      window->SetPixelAt(x, y, WindowRgb(driver, page.PixelAt(x, y)));
    }
  }
  return window;
}

// Fills the whole page with one colour through the library.
void PaintWholePage(std::uint32_t color) {
  SetFill(FillSolid, color);
  // The whole 16-bit range is clipped to the page, so this covers all 320 by 200 pixels. It also
  // leaves the solid fill current, so callers must set their own fill afterwards.
  FillBox(-32768, -32768, 32767, 32767);
}

class FillTest : public GraphicsTest {};

// The hatch lines of the fill patterns, on the surface's own grid.
bool OnHatch(std::uint16_t pattern, int x, int y) {
  // Lines sit on the page's own 8-pixel grid, not relative to the box corner, so a box starting at
  // x = 5 meets its first vertical line at x = 8.
  const bool horizontal = y % 8 == 0;
  const bool vertical = x % 8 == 0;
  // Rising lines are where x + y leaves remainder 7, e.g. (5, 2) and (6, 1).
  const bool rising = (x + y) % 8 == 7;
  // C++ % keeps the sign of x - y, so adding 8 and taking the remainder again brings it into 0..7.
  // At (5, 6), -1 becomes 7, so that pixel is off the line; at (2, 10), -8 gives 0 and is on it.
  const bool falling = ((x - y) % 8 + 8) % 8 == 0;
  switch (pattern) {
    case FillHorizontal:
      return horizontal;
    case FillVertical:
      return vertical;
    case FillCross:
      return horizontal || vertical;
    case FillRisingDiagonal:
      return rising;
    case FillFallingDiagonal:
      return falling;
    case FillDiagonalCross:
      return rising || falling;
    // Any other code gives no hatch pixels, so callers pass only hatch codes.
    default:
      return false;
  }
}

TEST_F(FillTest, HatchesInBothBackgroundModes) {
  // kDriver1 is left out: it keeps only the value modulo 2, so 3, 2 and 9 would not stay three
  // distinct colours.
  for (const Driver& driver : {kDriver2, kDriver3, kDriver9}) {
    OpenOrFail(driver.code, Mode320x200);
    // Underlying, gap (background) and line colours differ in every driver, so each kind of pixel
    // can be told apart.
    const std::uint32_t underneath = driver.code == DriverDesktop ? 0x203040 : 3;
    const std::uint32_t gap = driver.code == DriverDesktop ? 0x0000ff : 2;
    const std::uint32_t line = driver.code == DriverDesktop ? 0xffff00 : 9;
    // Walks each numeric code from FillHorizontal to FillDiagonalCross, and OnHatch has to handle
    // every one of them.
    for (std::uint16_t pattern = FillHorizontal; pattern <= FillDiagonalCross; ++pattern) {
      for (const BackgroundMode mode : {BackgroundMode::kTransparent, BackgroundMode::kOpaque}) {
        SCOPED_TRACE(::testing::Message() << "driver " << driver.code << " pattern " << pattern
                                          << " opaque " << (mode == BackgroundMode::kOpaque));
        // Repainting first wipes the previous case's box. It also selects the solid fill, which is
        // why the pattern is set after it.
        PaintWholePage(ColorFor(driver, underneath));
        SetBackgroundColor(ColorFor(driver, gap));
        UseBackgroundMode(mode);
        SetFill(pattern, ColorFor(driver, line));
        // Both corners are inclusive: x 5 to 40, y 6 to 30.
        FillBox(5, 6, 40, 30);
        ASSERT_EQ(LastResult(), ResultOk);

        auto expected = Picture(kWidth, kHeight, driver.bits_per_pixel, underneath);
        for (int y = 6; y <= 30; ++y) {
          for (int x = 5; x <= 40; ++x) {
            if (OnHatch(pattern, x, y)) {
              expected->SetPixelAt(x, y, line);
            } else if (mode == BackgroundMode::kOpaque) {
              expected->SetPixelAt(x, y, gap);
            }
          }
        }
        ASSERT_TRUE(SamePicture(*Page(0), *expected, "hatch_page"));
        ASSERT_TRUE(SamePicture(*Window(), *AsWindow(driver, *expected), "hatch_window"));
      }
    }
    CloseGraphics();
  }
}

// Bit 7 of byte r is column 0 of row r.
bool PatternBit(const std::array<std::uint8_t, 8>& pattern, int x, int y) {
  // y % 8 picks the row and x % 8 the column, on the page grid; bit 7 - column holds the pixel.
  // Row 1 is 0x01, so only column 7 is set there: (7, 9) and (15, 9).
  return (pattern[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1;
}

TEST_F(FillTest, UserPatternTakesTheColoursOfItsMomentInBothBackgroundModes) {
  // The rows cover single pixels, half rows, alternating bits, an empty row and a full row, so
  // every bit position is checked with both values.
  const std::array<std::uint8_t, 8> pattern = {0x80, 0x01, 0xF0, 0x0F, 0xAA, 0x55, 0x00, 0xFF};
  for (const Driver& driver : {kDriver1, kDriver2, kDriver3, kDriver9}) {
    OpenOrFail(driver.code, Mode320x200);
    const std::uint32_t set = driver.code == DriverDesktop ? 0x11ee22 : 1;
    const std::uint32_t clear = driver.code == DriverDesktop ? 0x3300cc : 0;
    // On the 1-bit driver later equals set, as only indices 0 and 1 exist.
    const std::uint32_t later = driver.code == DriverDesktop ? 0x777777 : 1;
    for (const BackgroundMode mode : {BackgroundMode::kTransparent, BackgroundMode::kOpaque}) {
      SCOPED_TRACE(::testing::Message()
                   << "driver " << driver.code << " opaque " << (mode == BackgroundMode::kOpaque));
      PaintWholePage(0);
      UseBackgroundMode(mode);
      SetBackgroundColor(ColorFor(driver, clear));
      // The pattern takes its colours now: set bits in set, clear bits in the background colour
      // current at this call.
      SetUserFill(pattern, ColorFor(driver, set));
      ASSERT_EQ(LastResult(), ResultOk);
      // Neither the background colour nor the fill colour of later calls repaint the pattern.
      SetBackgroundColor(ColorFor(driver, later));
      // Reselecting FillUser with another colour records that colour in the state, as the checks
      // below show, but leaves the pattern's stored colours.
      SetFill(FillUser, ColorFor(driver, later));
      // x 8..39 and y 16..47 are four whole 8-pixel tiles each way, starting on the grid.
      FillBox(8, 16, 39, 47);

      auto expected = Picture(kWidth, kHeight, driver.bits_per_pixel, 0);
      for (int y = 16; y <= 47; ++y) {
        for (int x = 8; x <= 39; ++x)
          expected->SetPixelAt(x, y, PatternBit(pattern, x, y) ? set : clear);
      }
      ASSERT_TRUE(SamePicture(*Page(0), *expected, "user_pattern_page"));
      ASSERT_TRUE(SamePicture(*Window(), *AsWindow(driver, *expected), "user_pattern_window"));
      EXPECT_EQ(internal::State().fill_pattern, FillUser);
      EXPECT_EQ(internal::State().fill_color, ColorFor(driver, later));
    }
    CloseGraphics();
  }
}

TEST_F(FillTest, OnePixelPatternOnABackgroundOfItsMoment) {
  OpenOrFail(Driver8Bit, Mode320x200);
  SetBackgroundColor(2);
  // 128 is bit 7 of row 0, so only the top-left pixel of each 8 by 8 tile is set. The clear bits
  // take background 2 from this moment.
  SetUserFill({128, 0, 0, 0, 0, 0, 0, 0}, 9);
  SetBackgroundColor(5);
  FillBox(0, 0, 15, 15);
  auto expected = Picture(kWidth, kHeight, 8, 0);
  Paint(*expected, 0, 0, 15, 15, 2);
  // The 16 by 16 box holds four tiles, whose set pixels are (0,0), (8,0), (0,8) and (8,8).
  for (const int at : {0, 8}) {
    expected->SetPixelAt(at, 0, 9);
    expected->SetPixelAt(at, 8, 9);
  }
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "one_pixel_pattern"));
}

// Each case paints one box with a viewport origin and expects the inclusive rectangle it covers
// on the page (nothing when `painted` is false).
struct BoxCase {
  const char* name;
  // Viewport origin, added to both corners in 16-bit arithmetic.
  std::int16_t origin_x, origin_y;
  // Corners as passed to FillBox, in either order.
  std::int16_t x1, y1, x2, y2;
  // False when nothing of the box lands on the page; the rectangle fields are then unused.
  bool painted;
  // Inclusive page rectangle expected in colour 9.
  int left, top, right, bottom;
};

TEST_F(FillTest, BoxesCoverBothEndsAfterTheOriginIsAdded) {
  // crossed_then_moved: corners 5 and -5 plus origin 10 give 15 and 5, which are ordered to 5..15.
  // partly_off_the_page clips -5 to 0. far_corner_of_the_range lies wholly past (319, 199).
  const BoxCase cases[] = {
      {"worked_example", 0, 0, 4, 6, 6, 8, true, 4, 6, 6, 8},
      {"one_pixel", 0, 0, 5, 5, 5, 5, true, 5, 5, 5, 5},
      {"crossed_corners", 0, 0, 6, 8, 4, 6, true, 4, 6, 6, 8},
      {"viewport_origin", 100, 50, 0, 0, 9, 9, true, 100, 50, 109, 59},
      {"crossed_then_moved", 10, 10, 5, 5, -5, -5, true, 5, 5, 15, 15},
      {"partly_off_the_page", 0, 0, -5, -5, 2, 3, true, 0, 0, 2, 3},
      {"whole_16_bit_range", 0, 0, -32768, -32768, 32767, 32767, true, 0, 0, kWidth - 1,
       kHeight - 1},
      {"far_corner_of_the_range", 0, 0, 32767, 32767, 32767, 32767, false, 0, 0, 0, 0},
      {"right_of_the_page", 0, 0, 400, 0, 500, 10, false, 0, 0, 0, 0},
      {"left_of_the_page", 0, 0, -32768, -10, -1, -1, false, 0, 0, 0, 0},
      // -32768 + -32768 wraps round to 0.
      {"origin_wraps_onto_the_page", -32768, -32768, -32768, -32768, -32759, -32759, true, 0, 0, 9,
       9},
      // 32600 + 300 wraps to -32636: the box lands far to the left.
      {"origin_wraps_off_the_page", 300, 0, 32600, 0, 32767, 0, false, 0, 0, 0, 0},
  };
  OpenOrFail(Driver8Bit, Mode320x200);
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing drops the previous case's box and brings the page back to 0.
    ClearScreen();
    // Right and bottom are at 32767 with clipping off, so only the origin shapes the result.
    SetViewportRect(c.origin_x, c.origin_y, 32767, 32767, false);
    SetFill(FillSolid, 9);
    FillBox(c.x1, c.y1, c.x2, c.y2);
    // Boxes that land off the page still report ResultOk.
    EXPECT_EQ(LastResult(), ResultOk);
    auto expected = Picture(kWidth, kHeight, 8, 0);
    if (c.painted) Paint(*expected, c.left, c.top, c.right, c.bottom, 9);
    EXPECT_TRUE(SamePicture(*Page(0), *expected, c.name));
    EXPECT_TRUE(SamePicture(*Window(), *AsWindow(kDriver3, *expected), c.name));
  }
}

TEST_F(FillTest, RefusedPatternKeepsTheFillAndItsBrush) {
  OpenOrFail(Driver8Bit, Mode320x200);
  SetFill(FillCross, 9);
  // Handle of the brush made for the cross fill; a refused call must leave it in place.
  const platform::BrushHandle brush = internal::State().brush;
  // Codes 10 and 65535 are both refused, and pattern, colour and brush stay as they were.
  SetFill(10, 4);
  EXPECT_EQ(LastResult(), ResultBadParameter);
  SetFill(65535, 4);
  EXPECT_EQ(LastResult(), ResultBadParameter);
  EXPECT_EQ(internal::State().brush, brush);
  EXPECT_EQ(internal::State().fill_pattern, FillCross);
  EXPECT_EQ(internal::State().fill_color, 9u);

  // Drawing afterwards still uses the cross in 9, and the gaps stay 0.
  FillBox(0, 0, 7, 7);
  auto expected = Picture(kWidth, kHeight, 8, 0);
  for (int y = 0; y <= 7; ++y) {
    for (int x = 0; x <= 7; ++x) {
      if (OnHatch(FillCross, x, y)) expected->SetPixelAt(x, y, 9);
    }
  }
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "previous_fill"));
}

TEST_F(FillTest, BackgroundPatternPaintsTheBackgroundWhateverTheColour) {
  OpenOrFail(Driver8Bit, Mode320x200);
  SetBackgroundColor(6);
  // The 9 is ignored: FillBackground records the current background, 6, as its fill colour.
  SetFill(FillBackground, 9);
  EXPECT_EQ(LastResult(), ResultOk);
  EXPECT_EQ(internal::State().fill_color, 6u);
  FillBox(0, 0, 3, 3);
  auto expected = Picture(kWidth, kHeight, 8, 0);
  Paint(*expected, 0, 0, 3, 3, 6);
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "background_fill"));
}

TEST_F(FillTest, HollowFillPaintsNothing) {
  OpenOrFail(Driver8Bit, Mode320x200);
  SetFill(FillHollow, 9);
  EXPECT_EQ(LastResult(), ResultOk);
  // Reports ResultOk although no pixel changes.
  FillBox(0, 0, 100, 100);
  EXPECT_EQ(LastResult(), ResultOk);
  EXPECT_TRUE(SamePicture(*Page(0), *Picture(kWidth, kHeight, 8, 0), "hollow"));
}

TEST_F(FillTest, EraseViewportPaintsTheViewportAndKeepsTheFill) {
  OpenOrFail(Driver8Bit, Mode320x200);
  PaintWholePage(9);
  SetBackgroundColor(2);
  // Clipping is off, yet erasing still covers only this rectangle.
  SetViewportRect(10, 20, 49, 59, false);
  SetFill(FillCross, 7);
  // Moves the pen away from the origin to show that erasing puts it back.
  MovePen(30, 30);
  EraseViewport();
  EXPECT_EQ(LastResult(), ResultOk);

  auto expected = Picture(kWidth, kHeight, 8, 9);
  // Erasing paints the viewport in the background colour; the rest of the page stays 9.
  Paint(*expected, 10, 20, 49, 59, 2);
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "erased_viewport"));
  EXPECT_TRUE(SamePicture(*Window(), *AsWindow(kDriver3, *expected), "erased_viewport_window"));
  EXPECT_EQ(internal::State().fill_pattern, FillCross);
  EXPECT_EQ(internal::State().fill_color, 7u);
  // Position in page coordinates: the viewport origin (10, 20).
  EXPECT_EQ(internal::State().page_dc->position(), (platform::Point{10, 20}));

  // The fill that comes back is the cross hatch in 7.
  FillBox(0, 0, 7, 7);
  // Box 0..7 relative to origin (10, 20) lands on page x 10..17, y 20..27. On the page grid that
  // puts the vertical line at x = 16 and the horizontal one at y = 24, while the gaps keep the
  // erased 2.
  for (int y = 20; y <= 27; ++y) {
    for (int x = 10; x <= 17; ++x) {
      if (OnHatch(FillCross, x, y)) expected->SetPixelAt(x, y, 7);
    }
  }
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "fill_after_erase"));
}

TEST_F(FillTest, EraseViewportKeepsTheUserPattern) {
  OpenOrFail(Driver8Bit, Mode320x200);
  // A full row 0 sets only the top row of each tile. The clear bits take the background of this
  // moment, which leaves 0 here.
  SetUserFill({0xFF, 0, 0, 0, 0, 0, 0, 0}, 9);
  EraseViewport();
  FillBox(0, 0, 7, 7);
  auto expected = Picture(kWidth, kHeight, 8, 0);
  // Only page row y = 0, x 0..7, is painted.
  Paint(*expected, 0, 0, 7, 0, 9);
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "pattern_after_erase"));
}

// The size of a viewport from -32768 to 32767 does not fit in 16 bits; erasing it still covers
// all of it.
TEST_F(FillTest, EraseViewportCoversAViewportWiderThanTheCoordinateRange) {
  OpenOrFail(Driver8Bit, Mode320x200);
  PaintWholePage(9);
  SetBackgroundColor(2);
  // Both clipping settings must give the same full erase.
  for (const bool clip : {false, true}) {
    SCOPED_TRACE(clip);
    SetViewportRect(-32768, -32768, 32767, 32767, clip);
    PaintWholePage(9);
    EraseViewport();
    // The whole page must be 2 after the erase.
    EXPECT_TRUE(SamePicture(*Page(0), *Picture(kWidth, kHeight, 8, 2), "erase_huge_viewport"));
  }
}

TEST_F(FillTest, ClearScreenClearsThePageAndRestoresTheClippingViewport) {
  OpenOrFail(Driver8Bit, Mode320x200);
  PaintWholePage(9);
  SetBackgroundColor(2);
  SetViewportRect(10, 20, 49, 59, true);
  // Clears the whole page, not only the viewport, and moves the pen to the viewport origin.
  ClearScreen();
  EXPECT_EQ(LastResult(), ResultOk);
  auto expected = Picture(kWidth, kHeight, 8, 2);
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "cleared"));
  EXPECT_EQ(internal::State().page_dc->position(), (platform::Point{10, 20}));

  SetFill(FillSolid, 4);
  // Relative to the origin this box covers the page and more. The clipping viewport survives the
  // clear, so only 10..49, 20..59 is painted.
  FillBox(-100, -100, 500, 500);
  Paint(*expected, 10, 20, 49, 59, 4);
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "clipped_after_clear"));
  EXPECT_TRUE(SamePicture(*Window(), *AsWindow(kDriver3, *expected), "clipped_window"));
}

TEST_F(FillTest, ClosedLibraryRefusesFillsAndDrawsNothing) {
  // With the library open, SetFill(10, 1) would fail with ResultBadParameter; closed, it must
  // report ResultNotOpen.
  const std::function<void()> operations[] = {
      [] { SetFill(FillSolid, 1); }, [] { SetUserFill({}, 1); }, [] { FillBox(0, 0, 1, 1); },
      [] { SetBackgroundColor(1); }, [] { EraseViewport(); },    [] { ClearScreen(); },
      [] { SetFill(10, 1); },
  };
  // No OpenOrFail here, so each call runs with the library closed.
  for (std::size_t i = 0; i < std::size(operations); ++i) {
    SCOPED_TRACE(i);
    operations[i]();
    EXPECT_EQ(LastResult(), ResultNotOpen);
  }
}

// Every setting replaces the object it made before; closing releases what is left.
TEST_F(FillTest, SettingsReplaceTheirObjectsAndClosingReleasesThem) {
  const std::size_t before_opening = platform::LiveObjectCount();
  OpenOrFail(Driver8Bit, Mode320x200);
  const std::size_t after_opening = platform::LiveObjectCount();
  for (std::uint16_t i = 0; i < 50; ++i) {
    const auto byte = static_cast<std::uint8_t>(i);
    // Codes 0 to 9 and a colour that changes each round, so each call makes a different fill.
    SetFill(static_cast<std::uint16_t>(i % 10), i);
    // A different user pattern and colour each round as well.
    SetUserFill({byte, 0, 0, 0, 0, 0, 0, byte}, i);
    SetViewportRect(0, 0, 20, 20, true);
    EraseViewport();
    ClearScreen();
  }
  // Clipping off and a solid fill bring the settings back to how opening left them, so the count
  // must match after_opening whatever the loop created.
  SetViewportRect(0, 0, 20, 20, false);
  SetFill(FillSolid, 1);
  EXPECT_EQ(platform::LiveObjectCount(), after_opening);
  // Clipping on again, so closing must release what this setting made along with the rest.
  SetViewportRect(0, 0, 20, 20, true);
  CloseGraphics();
  EXPECT_EQ(platform::LiveObjectCount(), before_opening);
}

}  // namespace
}  // namespace tavlo::testing
