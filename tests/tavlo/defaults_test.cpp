// The drawing state that every new window starts with.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>

#include <tavlo/graphics.h>

#include "platform/drawing/device_context.h"
#include "tavlo/state.h"
#include "tests/support/graphics_fixture.h"
#include "tests/tavlo/drawing_helpers.h"

namespace tavlo::testing {
namespace {

using platform::BackgroundMode;

// One driver and mode to check, with the page's size and depth and how white should come out on
// the page and on the window.
struct DriverCase {
  std::int16_t driver;
  std::int16_t mode;
  int width, height, bits_per_pixel;
  std::uint32_t white_on_page;    // index, or 0x00RRGGBB at 32 bits
  std::uint32_t white_on_window;  // the palette's nearest to white
};

// Entry 15 of the default palette is fcfcfc, so the paletted drivers show that on the 32-bit
// window instead of pure white; the second test reuses entry 2.
constexpr DriverCase kDrivers[] = {
    {Driver1Bit, Mode320x200, 320, 200, 1, 1, 0xffffff},
    {Driver4Bit, Mode320x200, 320, 200, 4, 15, 0xfcfcfc},
    {Driver8Bit, Mode640x480, 640, 480, 8, 15, 0xfcfcfc},
    {DriverDesktop, Mode320x200, 320, 200, 32, 0xffffff, 0xffffff},
};

// Reads the shared state directly, so it only holds right after OpenGraphics and before any call
// changes the state.
void ExpectDefaultState(const DriverCase& c) {
  auto& state = internal::State();
  EXPECT_EQ(state.fill_pattern, FillSolid);
  EXPECT_EQ(state.fill_color, NamedColor[250]);
  EXPECT_EQ(state.background_color, NamedColor[12]);
  EXPECT_EQ(state.viewport.x1, 0);
  EXPECT_EQ(state.viewport.y1, 0);
  EXPECT_EQ(state.viewport.x2, c.width - 1);
  EXPECT_EQ(state.viewport.y2, c.height - 1);
  EXPECT_FALSE(state.viewport.clip);
  EXPECT_EQ(state.origin_x, 0);
  EXPECT_EQ(state.origin_y, 0);
  EXPECT_EQ(state.aspect_x, 10000u);
  EXPECT_EQ(state.aspect_y, 10000u);
  EXPECT_TRUE(state.unit_aspect);
  EXPECT_EQ(state.pen_color, NamedColor[250]);
  EXPECT_EQ(state.line_style, LineSolid);
  EXPECT_EQ(state.line_pattern, 0);
  EXPECT_EQ(state.line_thickness, 1);
  EXPECT_EQ(LastResult(), ResultOk);

  // The face table: the four built-in faces, then eleven free slots.
  const char* const faces[] = {"Courier New", "MS Sans Serif", "Times New Roman", "Arial"};
  // Every slot is compared, so a name left in a free slot by an earlier window fails too.
  for (std::size_t slot = 0; slot < state.faces.size(); ++slot) {
    EXPECT_EQ(state.faces[slot].view(), slot < 4 ? faces[slot] : "") << slot;
  }

  // The lock stays held to the end of the function, covering the font and pen records and both
  // device contexts.
  std::lock_guard lock(state.lock);
  // Font word 0, direction 0, size 16: face 0 at weight 400, upright, 16 high.
  const platform::FontRecord font = platform::FontOf(state.font);
  // Zero-filled, so the comparison also requires every byte after the name to be zero.
  std::array<char, 32> face{};
  std::strcpy(face.data(), "Courier New");
  EXPECT_EQ(font.face, face);
  EXPECT_EQ(font.height, 16);
  EXPECT_EQ(font.width, 0);
  EXPECT_EQ(font.escapement, 0);
  EXPECT_EQ(font.orientation, 0);
  EXPECT_EQ(font.weight, 400);
  EXPECT_EQ(font.italic, 0);
  EXPECT_EQ(font.underline, 0);
  EXPECT_EQ(font.strike_out, 0);
  const platform::PenRecord pen = platform::PenOf(state.pen);
  EXPECT_EQ(pen.style, platform::PenStyle::kSolid);
  EXPECT_EQ(pen.width, 1u);
  EXPECT_EQ(pen.color, ToDeviceColor(NamedColor[250]));
  EXPECT_FALSE(state.clip_region);
  // The window's and the page's device contexts must both carry the same defaults.
  for (platform::DeviceContext* dc : {state.window_dc, state.page_dc.get()}) {
    EXPECT_EQ(dc->background_color(), ToDeviceColor(NamedColor[12]));
    EXPECT_EQ(dc->background_mode(), BackgroundMode::kTransparent);
    EXPECT_EQ(dc->clip_rect(), std::nullopt);
    EXPECT_EQ(dc->position(), (platform::Point{0, 0}));
    EXPECT_EQ(dc->brush(), state.brush);
    EXPECT_EQ(dc->pen(), state.pen);
    EXPECT_EQ(dc->text_color(), ToDeviceColor(NamedColor[250]));
    EXPECT_EQ(dc->raster_op(), platform::RasterOp::kCopyPen);
    EXPECT_EQ(dc->font(), state.font);
    EXPECT_EQ(dc->text_align(), 0u + 0u + 1u);  // left, top, update the current position
    EXPECT_EQ(dc->character_extra(), 0);
    EXPECT_EQ(dc->break_extra(), 0);
  }
}

// A white box at the top-left corner, then the pattern bitmap, which starts white all over.
void ExpectWhiteFills(const DriverCase& c) {
  // The default fill colour, NamedColor[250], is ffffff in the named-colour table.
  FillBox(0, 0, 9, 9);
  // The expected page starts as all index 0 and gains each fill as the test makes it, so later
  // comparisons also check that earlier boxes remain.
  auto page = Picture(c.width, c.height, c.bits_per_pixel, 0);
  Paint(*page, 0, 0, 9, 9, c.white_on_page);
  EXPECT_TRUE(SamePicture(*Page(0), *page, "white_box"));
  auto window = Picture(c.width, c.height, 32, 0);
  Paint(*window, 0, 0, 9, 9, c.white_on_window);
  // The window is always compared as RGB at 32 bits, with white taken through the palette for the
  // paletted drivers.
  EXPECT_TRUE(WindowBecomes(*window, "white_box_window"));

  // The colour passed here is black in the named table, yet the expected box is white.
  SetFill(FillUser, NamedColor[12]);
  FillBox(20, 0, 35, 15);
  Paint(*page, 20, 0, 35, 15, c.white_on_page);
  EXPECT_TRUE(SamePicture(*Page(0), *page, "white_pattern"));
}

class DefaultsTest : public GraphicsTest {};

TEST_F(DefaultsTest, EveryDriverStartsWithTheDefaults) {
  for (const DriverCase& c : kDrivers) {
    // Labels failures with the driver number; closing at the end of each pass lets the next driver
    // open fresh.
    SCOPED_TRACE(c.driver);
    OpenOrFail(c.driver, c.mode);
    ExpectDefaultState(c);
    ExpectWhiteFills(c);
    CloseGraphics();
  }
}

// Changes as much state as it can on the 8-bit driver, closes, then expects a second opening to
// see every default again, including the face table.
TEST_F(DefaultsTest, ASecondOpeningForgetsWhatTheFirstWindowSet) {
  const DriverCase& c = kDrivers[2];
  OpenOrFail(c.driver, c.mode);
  SetViewportRect(10, 10, 20, 20, true);
  SetBackgroundColor(5);
  SetUserFill({0x81, 0, 0, 0, 0, 0, 0, 0x81}, 3);
  SetFill(FillCross, 3);
  SetMixMode(22);
  SetPenColor(7);
  SetPenStyle(LineDashed, 0xF0F0, 9);
  SetAspectValues(1, 2);
  MovePen(5, 5);
  // The first free slots after the four built-in faces are 4 and 5; reopening must empty them
  // again.
  ASSERT_EQ(InstallFont("Liberation Sans"), 4);
  ASSERT_EQ(InstallFont("Liberation Serif"), 5);
  SelectTextFont(0xF1F4, 270, 3);
  SetTextAlignment(2, 2);
  SetCharSpacing(7, 40);
  SetPaletteEntry(15, 1, 2, 3);
  SetDrawPage(2);
  SetShownPage(3);
  // Confirms the changes ended without an error before closing, so the later checks test the reset
  // rather than a rejected call.
  ASSERT_EQ(LastResult(), ResultOk);
  CloseGraphics();

  OpenOrFail(c.driver, c.mode);
  ExpectDefaultState(c);
  ExpectWhiteFills(c);
}

}  // namespace
}  // namespace tavlo::testing
