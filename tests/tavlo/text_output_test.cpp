// Text output: DrawText and TextExtent, pixel by pixel against text worked out straight from
// FreeType for the same font file, and their edge cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <tavlo/graphics.h>

#include "platform/drawing/device_context.h"
#include "platform/drawing/surface.h"
#include "platform/objects/objects.h"
#include "platform/text/font_catalog.h"
#include "tavlo/state.h"
#include "testing/inspect.h"
#include "tests/support/graphics_fixture.h"
#include "tests/support/picture.h"
#include "tests/support/text_reference.h"
#include "tests/tavlo/drawing_helpers.h"

namespace tavlo::testing {
namespace {

using platform::Point;
using platform::Rect;

// Built-in faces by their slots.
struct Face {
  std::uint16_t slot;
  const char* name;
};
// Slot numbers are what SelectTextFont takes. The names appear only in a failure message.
constexpr Face kMono{0, "Courier New"};
constexpr Face kSerif{2, "Times New Roman"};
constexpr Face kSans{3, "Arial"};

// The font file that the font catalogue chose for the selected font: the one the expectations
// are worked out from. Empty when there is none.
std::string SelectedFontFile() {
  auto& state = internal::State();
  platform::FontRecord font;
  {
    // The lock guards the page context while its font is read. It is released before the catalogue
    // search.
    std::lock_guard lock(state.lock);
    font = platform::FontOf(state.page_dc->font());
  }
  // When the catalogue finds no file the result is empty, and the calling test stops on that.
  const std::optional<platform::FontFile> file = platform::FindFontFile(font);
  return file ? file->path : std::string();
}

// A 32-bit copy of a picture, through its colour table: what the window shows of a page.
std::shared_ptr<platform::Surface> AsRgb(const platform::Surface& picture) {
  // A 32-bit surface of the same size. Each pixel is set from RgbAt, which for a palette page goes
  // through its colour table.
  auto rgb = platform::Surface::Create(picture.width(), picture.height(), 32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) rgb->SetPixelAt(x, y, picture.RgbAt(x, y));
  }
  return rgb;
}

// Both device contexts' current position.
struct Positions {
  Point page;
  Point window;
};
Positions CurrentPositions() {
  auto& state = internal::State();
  // Both positions are read under one lock, so they come from the same moment.
  std::lock_guard lock(state.lock);
  return {state.page_dc->position(), state.window_dc->position()};
}

struct TextCase {
  const char* name;
  std::int16_t driver;
  Face face;
  std::uint16_t size;  // SelectTextFont's size
  // Not always equal to size: size 5 gives a cell 40 pixels high, while 16, 24, 40 and 300 give
  // themselves.
  int height;          // the cell height that size gives
  // 0, 1 and 2 are left, centre and right. For vertical, 0, 1 and 2 are top, bottom and base line,
  // as the cell's top is worked out below.
  int horizontal;
  int vertical;
  // Extra pixels after each character, and extra pixels at each break.
  int extra = 0;
  int break_extra = 0;
  // Escapement in degrees, so 90 is a quarter turn.
  int direction = 0;
  // Clip draws through kViewport with clipping on, and opaque sets mix mode 16 so that each
  // character cell is painted with the background colour.
  bool clip = false;
  std::uint16_t page = 0;
  bool opaque = false;
  std::string_view text = "Tavlo, glyph & jump!";
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Cases run on the 8-bit, 4-bit, 1-bit and desktop drivers, with pages 0, 1 and 2 and with sizes
// whose glyphs go well past the viewport or the page.
constexpr TextCase kCases[] = {
    {"Mono16LeftTop", Driver8Bit, kMono, 16, 16, 0, 0},
    {"Sans40CentreBaseline", Driver8Bit, kSans, 5, 40, 1, 2},
    {"Serif16RightBottom", Driver8Bit, kSerif, 16, 16, 2, 1},
    {"Serif40LeftBaseline", Driver8Bit, kSerif, 40, 40, 0, 2},
    {"CharacterAndBreakExtra", Driver8Bit, kSans, 16, 16, 0, 0, 3, 7, 0, false, 0, false,
     "a b  c d"},
    {"BreakExtraOverRightAligned", Driver8Bit, kMono, 16, 16, 2, 2, 1, 5, 0, false, 0, false,
     "x y z"},
    {"QuarterTurnLeftTop", Driver8Bit, kSans, 16, 16, 0, 0, 0, 0, 90},
    {"QuarterTurnCentreBaseline", Driver8Bit, kSerif, 24, 24, 1, 2, 2, 0, 90},
    {"ClippedByViewport", Driver8Bit, kSans, 40, 40, 0, 0, 0, 0, 0, true},
    {"QuarterTurnClipped", Driver8Bit, kMono, 40, 40, 0, 1, 0, 0, 90, true},
    {"HiddenPage", Driver8Bit, kSans, 16, 16, 0, 0, 0, 0, 0, false, 1},
    {"OpaqueBackground", Driver8Bit, kSans, 16, 16, 0, 0, 2, 0, 0, false, 0, true},
    // Glyphs this large are not kept: each drawing renders only the part that shows.
    {"LargeGlyphsClipped", Driver8Bit, kSans, 300, 300, 0, 2, 0, 0, 0, true, 0, false, "Wg"},
    {"FourBitPage", Driver4Bit, kSerif, 24, 24, 1, 0, 0, 0, 90},
    {"OneBitPage", Driver1Bit, kSans, 16, 16, 2, 2, 0, 0, 0, false, 1},
    {"Desktop16", DriverDesktop, kSans, 16, 16, 0, 0},
    {"DesktopLargeGlyphsOffTheEdges", DriverDesktop, kSerif, 300, 300, 0, 0, 0, 0, 0, false, 0,
     false, "Ag"},
    {"Desktop40RightTop", DriverDesktop, kSerif, 40, 40, 2, 0},
    {"DesktopQuarterTurn", DriverDesktop, kMono, 16, 16, 1, 1, 1, 0, 90},
    {"DesktopClippedHiddenPage", DriverDesktop, kSans, 40, 40, 1, 2, 0, 0, 0, true, 2},
    {"DesktopOpaque", DriverDesktop, kSerif, 16, 16, 2, 2, 0, 3, 0, false, 0, true},
};

// The viewport of the clipped cases: text starts left of it and runs past its right edge.
constexpr Rect kViewport{150, 100, 301, 161};  // columns 150 to 300, rows 100 to 160
// Page position (110, 130): 40 columns left of the viewport, so the text starts outside it.
constexpr Point kClippedPen{-40, 30};          // viewport-relative
// The middle of the 640 by 480 page.
constexpr Point kPen{320, 240};

class TextOutput : public GraphicsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextOutput, DrawsWhatFreeTypeRendersWhereTheAlignmentPutsIt) {
  const TextCase& c = GetParam();
  OpenOrFail(c.driver, Mode640x480);
  const bool desktop = c.driver == DriverDesktop;
  // Colour values, and the pixels they give: palette indices, or 0x00RRGGBB words.
  // In the palette drivers a colour value wraps round the palette's size.
  const std::uint32_t entries = c.driver == Driver1Bit ? 2 : c.driver == Driver4Bit ? 16 : 256;
  const std::uint32_t ink = desktop ? ColorValue(0xF0E020) : 14;
  const std::uint32_t ink_pixel = desktop ? 0xF0E020 : ink % entries;
  const std::uint32_t paper = desktop ? ColorValue(0x203860) : 1;
  const std::uint32_t paper_pixel = desktop ? 0x203860 : paper % entries;
  const std::uint32_t cell = desktop ? ColorValue(0x902010) : 4;
  const std::uint32_t cell_pixel = desktop ? 0x902010 : cell % entries;

  // The draw page is chosen before the fill, so the paper goes onto the page the text is drawn on.
  SetDrawPage(c.page);
  SetFill(FillSolid, paper);
  FillBox(0, 0, 639, 479);
  SetPenColor(ink);
  SetBackgroundColor(cell);
  SelectTextFont(c.face.slot, static_cast<std::uint16_t>(c.direction), c.size);
  const std::string file = SelectedFontFile();
  ASSERT_FALSE(file.empty()) << "no file for " << c.face.name;
  // Built from the same file, cell height and direction as the library's font, so both render the
  // same glyphs.
  const ReferenceFont font(file, c.height, c.direction);
  ASSERT_TRUE(font.ok()) << file;
  SetTextAlignment(static_cast<std::uint16_t>(c.horizontal),
                   static_cast<std::uint16_t>(c.vertical));
  SetCharSpacing(static_cast<std::uint16_t>(c.extra), static_cast<std::uint16_t>(c.break_extra));
  if (c.opaque) SetMixMode(16);
  Rect clip{0, 0, 640, 480};
  Point at = kPen;
  if (c.clip) {
    // kViewport's right and bottom edges are exclusive, hence the -1 for SetViewportRect's
    // inclusive corner.
    SetViewportRect(static_cast<std::int16_t>(kViewport.left),
                    static_cast<std::int16_t>(kViewport.top),
                    static_cast<std::int16_t>(kViewport.right - 1),
                    static_cast<std::int16_t>(kViewport.bottom - 1), true);
    MovePen(static_cast<std::int16_t>(kClippedPen.x), static_cast<std::int16_t>(kClippedPen.y));
    clip = kViewport;
    // The page coordinates of the pen, where the reference text is laid out.
    at = Point{kViewport.left + kClippedPen.x, kViewport.top + kClippedPen.y};
  } else {
    MovePen(static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y));
  }
  ASSERT_EQ(LastResult(), ResultOk);
  // Kept for the hidden-page cases, where page 0 and the window must stay as they were.
  const auto shown_before = Page(0);

  // Measuring comes first, so the check below can show that it left the pen where MovePen put it.
  const TextSize measured = TextExtent(c.text);
  EXPECT_EQ(LastResult(), ResultOk);
  EXPECT_EQ(CurrentPositions().page, at) << "measuring moved the pen";
  DrawText(c.text);
  EXPECT_EQ(LastResult(), ResultOk);

  // Used only for its size and depth. Every pixel is then repainted with the paper colour.
  auto expected = Page(c.page);
  ASSERT_NE(expected, nullptr);
  // Everything the text did not draw is as the fill left it.
  for (int y = 0; y < expected->height(); ++y) {
    for (int x = 0; x < expected->width(); ++x) expected->SetPixelAt(x, y, paper_pixel);
  }
  ReferenceLayout layout{c.horizontal, c.vertical, c.extra, c.break_extra};
  if (c.opaque) {
    // The cell: from the text's start to its end, from the ascent above the base line to the
    // descent below it.
    const std::int64_t w = ReferenceWidth(font, c.text, c.extra, c.break_extra);
    // Example: a centred text 100 pixels wide at x 320 starts at 270. Right alignment would start
    // it at 220.
    const std::int64_t left = c.horizontal == 0   ? at.x
                              : c.horizontal == 1 ? at.x - w / 2
                                                  : at.x - w;
    const int top = c.vertical == 0   ? at.y
                    : c.vertical == 1 ? at.y - font.height()
                                      : at.y - font.ascent();
    // Paint's corners are inclusive, so the cell covers w columns and font.height() rows. It is
    // painted before the glyphs, which then lie on top of it.
    Paint(*expected, static_cast<int>(left), top, static_cast<int>(left + w - 1),
          top + font.height() - 1, cell_pixel);
  }
  const ReferenceText reference =
      DrawReferenceText(*expected, font, c.text, at, layout, ink_pixel, clip);
  EXPECT_TRUE(SamePicture(*Page(c.page), *expected, std::string("text_") + c.name));

  EXPECT_EQ(measured.width, reference.width);
  EXPECT_EQ(measured.height, c.height);
  const Positions after = CurrentPositions();
  EXPECT_EQ(after.page, reference.next_position);
  // The window context's pen moves with the page's.
  EXPECT_EQ(after.window, reference.next_position);
  // Only for left-aligned, unturned text does the pen advance by exactly the measured width.
  if (c.horizontal == 0 && c.direction == 0) {
    EXPECT_EQ(after.page.x - at.x, measured.width) << "the pen moves by the measured width";
  }

  // Text on the shown page reaches the window as its RGB. Text on a hidden page must leave page 0
  // and the window unchanged.
  if (c.page == 0) {
    EXPECT_TRUE(WindowBecomes(*AsRgb(*expected), std::string("text_window_") + c.name));
  } else {
    EXPECT_TRUE(SamePicture(*Page(0), *shown_before, std::string("text_shown_") + c.name))
        << "text on a hidden page reached the shown one";
    EXPECT_TRUE(
        SamePicture(*Window(), *AsRgb(*shown_before), std::string("text_window_") + c.name));
  }
}

INSTANTIATE_TEST_SUITE_P(Text, TextOutput, ::testing::ValuesIn(kCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Every alignment: the reference point at the nine places of the text's box.
class TextAlignmentTable : public GraphicsTest,
                           public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(TextAlignmentTable, PlacesTheTextAndMovesThePen) {
  // Nine cases from the two values, each 0 to 2.
  const auto [horizontal, vertical] = GetParam();
  OpenOrFail(Driver8Bit, Mode640x480);
  SetPenColor(9);
  SelectTextFont(kSans.slot, 0, 16);
  const ReferenceFont font(SelectedFontFile(), 16);
  ASSERT_TRUE(font.ok());
  SetTextAlignment(static_cast<std::uint16_t>(horizontal), static_cast<std::uint16_t>(vertical));
  MovePen(200, 100);
  constexpr std::string_view kText = "Quay 42";
  DrawText(kText);
  ASSERT_EQ(LastResult(), ResultOk);

  // The page after OpenOrFail is all index 0, so the expected picture starts black.
  auto expected = Picture(640, 480, 8, 0);
  const ReferenceText reference = DrawReferenceText(
      *expected, font, kText, Point{200, 100}, {horizontal, vertical}, 9, Rect{0, 0, 640, 480});
  EXPECT_TRUE(SamePicture(*Page(0), *expected,
                          "text_align_" + std::to_string(horizontal) + std::to_string(vertical)));
  // The pen ends where the reference layout says the alignment leaves it.
  EXPECT_EQ(CurrentPositions().page, reference.next_position);
}

// The full three-by-three product.
INSTANTIATE_TEST_SUITE_P(Text, TextAlignmentTable,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Values(0, 1, 2)));

class TextOutputTest : public GraphicsTest {};

TEST_F(TextOutputTest, SuccessiveTextsFollowOnFromThePen) {
  OpenOrFail(Driver8Bit, Mode640x480);
  SetPenColor(15);
  SelectTextFont(kSerif.slot, 0, 16);
  MovePen(10, 10);
  // The trailing space makes the second piece start where "two" starts in the single text.
  DrawText("one ");
  DrawText("two");
  const auto in_two_parts = Page(0);
  const Point end = CurrentPositions().page;

  // The same text drawn in one call must give the same pixels and the same end point, which needs
  // each call to move the pen by exactly its width.
  ClearScreen();
  MovePen(10, 10);
  DrawText("one two");
  EXPECT_TRUE(SamePicture(*Page(0), *in_two_parts, "text_in_two_parts"));
  EXPECT_EQ(CurrentPositions().page, end);
  EXPECT_EQ(end.x - 10, TextExtent("one two").width);
}

TEST_F(TextOutputTest, UnderlineRunsUnderTheWholeTextAtTheFacesPosition) {
  OpenOrFail(Driver8Bit, Mode640x480);
  SetPenColor(2);
  // Setting 0x0100 on the slot turns the underline on.
  SelectTextFont(static_cast<std::uint16_t>(kSans.slot | 0x0100), 0, 40);  // underline 1
  const ReferenceFont font(SelectedFontFile(), 40);
  ASSERT_TRUE(font.ok());
  // Two extra pixels per character widen the run, and the underline must cover them too.
  SetCharSpacing(2, 0);
  SetTextAlignment(0, 2);  // the pen on the base line
  MovePen(100, 200);
  // Spaces have no ink of their own: every pixel drawn is the underline's.
  DrawText("    ");
  const int width = TextExtent("    ").width;
  ASSERT_GT(width, 0);
  const auto page = Page(0);
  int first = -1;
  int last = -1;
  for (int y = 0; y < page->height(); ++y) {
    for (int x = 0; x < page->width(); ++x) {
      const bool inked = page->PixelAt(x, y) == 2;
      // The text's columns run from 100 to 100 + width - 1.
      const bool in_run = x >= 100 && x < 100 + width;
      if (!inked) continue;
      ASSERT_TRUE(in_run) << "ink at (" << x << ", " << y << ") outside the text's columns";
      if (first < 0) first = y;
      last = y;
    }
  }
  ASSERT_GE(first, 0) << "no underline";
  // Between its first and last inked rows, the underline is solid across every column.
  for (int y = first; y <= last; ++y) {
    for (int x = 100; x < 100 + width; ++x) ASSERT_EQ(page->PixelAt(x, y), 2u) << x << ", " << y;
  }
  // Rows from `first` to `last` lie below the base line (row 200 is the first below it), centred
  // within a pixel of where FreeType puts the line.
  EXPECT_GE(first, 200);
  // The middle of the inked rows, measured at pixel edges from the base line at y 200. For
  // example, rows 203 to 204 give (203 + 204 + 1) / 2 - 200 = 4.0.
  const double centre = (first + last + 1) / 2.0 - 200;
  EXPECT_NEAR(centre, font.underline_centre(), 1.0);
}

TEST_F(TextOutputTest, WithoutAWindowNothingIsDrawnOrMeasured) {
  DrawText("text");
  EXPECT_EQ(LastResult(), ResultNotOpen);
  // With no window, both dimensions come back 0.
  const TextSize none = TextExtent("text");
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
  EXPECT_EQ(LastResult(), ResultNotOpen);
}

TEST_F(TextOutputTest, EmptyTextDrawsNothingAndMeasuresTheCellHeight) {
  OpenOrFail(Driver8Bit, Mode640x480);
  SelectTextFont(kSans.slot, 0, 5);
  MovePen(50, 50);
  DrawText("");
  EXPECT_EQ(LastResult(), ResultOk);
  EXPECT_TRUE(SamePicture(*Page(0), *Picture(640, 480, 8, 0), "text_empty"));
  EXPECT_EQ(CurrentPositions().page, (Point{50, 50}));
  const TextSize empty = TextExtent("");
  EXPECT_EQ(empty.width, 0);
  // Size 5 gives a 40-pixel cell. An empty text still measures that height, with width 0.
  EXPECT_EQ(empty.height, 40);
}

// Arguments at their ends: every byte, long texts, huge sizes, positions and spacing at the ends
// of their ranges, all directions. Nothing is drawn outside the viewport, nothing crashes.
struct HostileCase {
  const char* name;
  std::uint16_t size;
  std::uint16_t direction;
  std::uint16_t extra;
  std::uint16_t break_extra;
  std::int16_t x;
  std::int16_t y;
  int horizontal;
  std::string text;
  bool shows;  // whether any of it lands in the viewport
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// All 256 byte values in order. std::string keeps the zero byte, so the length is 256.
std::string EveryByte() {
  std::string text;
  for (int i = 0; i < 256; ++i) text.push_back(static_cast<char>(i));
  return text;
}

// LongText is 1 << 20 characters. LongTextCentred has 1 << 18 spaces with 65535 extra pixels each.
// The corner pens at ±32767 and -32768 start with all text off the viewport, so nothing shows.
const HostileCase kHostile[] = {
    {"EveryByte", 16, 0, 0, 0, 10, 10, 0, EveryByte(), true},
    {"EveryByteTurned", 16, 33, 0, 0, 10, 30, 0, EveryByte(), true},
    {"LongText", 8, 0, 0, 0, 0, 30, 0, std::string(1 << 20, 'W'), true},
    {"LongTextCentred", 8, 0, 65535, 65535, 20, 30, 1, std::string(1 << 18, ' '), true},
    {"HugeSize", 65535, 0, 0, 0, -30000, -30000, 0, "W@", true},
    {"HugeSizeTurned", 65535, 45, 0, 0, 20, 40, 2, "Mg", true},
    {"BigGlyphsAcrossTheViewport", 300, 0, 0, 0, -40, 200, 0, "ABCDEFG", true},
    {"PenAtTheFarCorner", 16, 0, 65535, 0, 32767, 32767, 0, EveryByte(), false},
    {"PenAtTheNearCorner", 16, 180, 65535, 65535, -32768, -32768, 2, "a b c", false},
    {"FullTurnAndMore", 24, 65535, 0, 0, 60, 60, 0, "turned", true},
};

class HostileText : public GraphicsTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileText, StaysInsideTheViewport) {
  const HostileCase& c = GetParam();
  OpenOrFail(Driver8Bit, Mode640x480);
  // The clipped viewport covers columns 100 to 539 and rows 80 to 399.
  SetViewportRect(100, 80, 539, 399, true);
  SetPenColor(7);
  SetBackgroundColor(3);
  SetMixMode(16);  // opaque cells: they too stay inside
  // The underline is on as well, so its line must also stay inside.
  SelectTextFont(static_cast<std::uint16_t>(kSans.slot | 0x0100), c.direction, c.size);
  SetTextAlignment(static_cast<std::uint16_t>(c.horizontal), 0);
  SetCharSpacing(c.extra, c.break_extra);
  MovePen(c.x, c.y);
  DrawText(c.text);
  EXPECT_EQ(LastResult(), ResultOk);
  const auto page = Page(0);
  // Outside the viewport, every pixel must still be 0 from the open.
  for (int y = 0; y < page->height(); ++y) {
    for (int x = 0; x < page->width(); ++x) {
      const bool inside = x >= 100 && x <= 539 && y >= 80 && y <= 399;
      if (inside) continue;
      ASSERT_EQ(page->PixelAt(x, y), 0u) << "drawn outside at " << x << ", " << y;
    }
  }
  // At least one pixel inside must have changed exactly when the case says some text shows.
  bool shown = false;
  for (int y = 80; y <= 399; ++y) {
    for (int x = 100; x <= 539; ++x) shown = shown || page->PixelAt(x, y) != 0;
  }
  EXPECT_EQ(shown, c.shows);
  // Measuring the same text must also succeed.
  TextExtent(c.text);
  EXPECT_EQ(LastResult(), ResultOk);
}

INSTANTIATE_TEST_SUITE_P(Text, HostileText, ::testing::ValuesIn(kHostile),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(TextOutputTest, ThePenWrapsRoundLikeEveryCoordinate) {
  OpenOrFail(Driver8Bit, Mode640x480);
  SelectTextFont(kMono.slot, 0, 16);
  // With 40000 extra pixels per character, "ab" is over 80000 pixels wide, more than an int16 can
  // hold.
  SetCharSpacing(40000, 0);
  MovePen(32000, 5);
  DrawText("ab");
  const int width = TextExtent("ab").width;
  // The new x is 32000 + width cut to a signed 16-bit value, the same wrap as other coordinates.
  EXPECT_EQ(CurrentPositions().page.x, static_cast<std::int16_t>(32000 + width));
  EXPECT_EQ(CurrentPositions().window, CurrentPositions().page);
}

TEST_F(TextOutputTest, TheWidthSaturatesBeyondTheLargest32BitNumber) {
  OpenOrFail(Driver8Bit, Mode640x480);
  SelectTextFont(kMono.slot, 0, 16);
  // The per-character extra alone gives 40000 × 65535 = 2621400000, past 2147483647, so the width
  // stops at that largest value.
  SetCharSpacing(65535, 65535);
  // 40000 characters of 65535 extra pixels each are 2.6e9 pixels.
  EXPECT_EQ(TextExtent(std::string(40000, 'i')).width, 2147483647);
}

}  // namespace
}  // namespace tavlo::testing
