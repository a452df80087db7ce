// The cell plot on a 640 by 480 window of 256 colours: which pixels a cell covers on the page and
// on the window, how it is clipped, and which cell owns a shared pixel line.

#include <tavlo/graphics.h>

#include "effects/cells.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "platform/base/geometry.h"
#include "platform/drawing/surface.h"
#include "platform/windows/headless/automation.h"
#include "testing/inspect.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo::effects {
namespace {

using platform::Rect;

// These two extremes feed the last coverage case, where doubling x and y overflows 32-bit
// arithmetic; the cell must still draw nothing.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// OpenLikeTheShow opens the same 640 by 480, 256-colour window the show uses, and fails the test
// if it does not open.
class CellsTest : public tavlo::testing::GraphicsTest {
 protected:
  void OpenLikeTheShow() { tavlo::testing::OpenOrFail(Driver8Bit, Mode640x480, "CELLS"); }
};

// One PlotCell call and the pixels it should paint. covered includes left and top but excludes
// right and bottom, as the loop below tests. Cell (10, 20) starts at pixel (20, 40) and spans 3
// pixels, giving {20, 40, 23, 43}.
struct CoverageCase {
  std::int32_t x;
  std::int32_t y;
  std::uint8_t color;
  Rect covered;  // on the 640 by 480 surface; empty when the cell draws nothing
  const char* why;
};

// Edge cells keep only the pixels left on the surface. Cell (319, 239) would span 638..640 but
// pixel column 640 does not exist, so 2 by 2 pixels remain. Cell (-1, -1) spans -2..0, leaving
// only pixel (0, 0).
const CoverageCase kCoverage[] = {
    {10, 20, 7, {20, 40, 23, 43}, "3 by 3 pixels from (2x, 2y)"},
    {0, 0, 255, {0, 0, 3, 3}, "the top left cell, the highest index"},
    {319, 239, 9, {638, 478, 640, 480}, "the last cell loses its clipped column and row"},
    {-1, -1, 5, {0, 0, 1, 1}, "a cell above and left of the surface reaches its corner"},
    {320, 0, 5, {}, "wholly right of the surface"},
    {0, 240, 5, {}, "wholly below the surface"},
    {-2, 3, 5, {}, "wholly left of the surface"},
    {-16384, 0, 5, {}, "at the low end of the drawing coordinates"},
    // Cut to 16 bits these boxes would wrap back onto the surface.
    {16383, 0, 5, {}, "its right edge is one past the drawing coordinates"},
    {0, 16383, 5, {}, "its bottom edge is one past the drawing coordinates"},
    {-16385, 0, 5, {}, "its left edge is one before the drawing coordinates"},
    {32767, 1, 5, {}, "2x + 2 is 65536"},
    {kMax32, kMin32, 5, {}, "the 32-bit products wrap"},
};

// Each case opens a fresh window and closes it at the end, so no case sees another's pixels.
TEST_F(CellsTest, CoversItsBoxOnPageAndWindowClippedToTheSurface) {
  for (const CoverageCase& c : kCoverage) {
    SCOPED_TRACE(::testing::Message() << "PlotCell(" << c.x << ", " << c.y << "): " << c.why);
    OpenLikeTheShow();
    PlotCell(c.x, c.y, c.color);
    // The window thread paints at the display's pace, so without this wait the window copy could
    // be a frame behind the page.
    ASSERT_TRUE(inspect::WaitForWindowToCatchUp());
    const auto page = inspect::SnapshotPage(0);
    const auto window = platform::headless::SnapshotWindowSurface();
    ASSERT_TRUE(page && window);
    ASSERT_EQ(window->width(), page->width());
    ASSERT_EQ(window->height(), page->height());
    const auto table = inspect::ColorTable();
    // Only the first wrong pixel on each surface is reported; the counts show how many there were.
    int wrong_page = 0;
    int wrong_window = 0;
    for (int y = 0; y < page->height(); ++y) {
      for (int x = 0; x < page->width(); ++x) {
        const bool covered = x >= c.covered.left && x < c.covered.right && y >= c.covered.top &&
                             y < c.covered.bottom;
        const std::uint8_t want = covered ? c.color : 0;
        if (page->PixelAt(x, y) != want && wrong_page++ == 0) {
          ADD_FAILURE() << "page pixel (" << x << ", " << y << ") holds " << page->PixelAt(x, y)
                        << ", want " << int{want};
        }
        // The window holds RGB words, so the expected index is looked up in the library's colour
        // table. This also checks the palette lookup.
        const std::uint32_t want_rgb = platform::PixelWordOf(table[want]);
        if (window->PixelAt(x, y) != want_rgb && wrong_window++ == 0) {
          ADD_FAILURE() << "window pixel (" << x << ", " << y << ") holds " << std::hex
                        << window->PixelAt(x, y) << ", want " << want_rgb;
        }
      }
    }
    EXPECT_EQ(wrong_page, 0);
    EXPECT_EQ(wrong_window, 0);
    CloseGraphics();
  }
}

// A cell spans 3 pixels but steps by 2, so neighbours share one pixel line. (10, 20) covers x
// 20..22 and y 40..42, (11, 20) covers x 22..24 and y 40..42, and (10, 21) covers x 20..22 and y
// 42..44. Pixel (22, 42) lies in all three and holds 4, from the last cell drawn.
TEST_F(CellsTest, TheCellDrawnLaterOwnsTheSharedPixelLine) {
  OpenLikeTheShow();
  PlotCell(10, 20, 7);
  PlotCell(11, 20, 9);  // shares pixel column 22
  PlotCell(10, 21, 4);  // shares pixel row 42
  // Only the page is read, so no wait for the window is needed.
  const auto page = inspect::SnapshotPage(0);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->PixelAt(21, 41), 7u);
  EXPECT_EQ(page->PixelAt(22, 40), 9u);
  EXPECT_EQ(page->PixelAt(24, 40), 9u);
  EXPECT_EQ(page->PixelAt(20, 42), 4u);
  EXPECT_EQ(page->PixelAt(22, 42), 4u);
  EXPECT_EQ(page->PixelAt(23, 42), 9u) << "cell (11, 20) keeps what (10, 21) does not cover";
  EXPECT_EQ(page->PixelAt(22, 43), 4u);
}

}  // namespace
}  // namespace tavlo::effects
