// The bound on a window's memory: four pages and the 32-bit picture of the client area. An
// opening beyond it is refused before anything is made; every mode fits on screens up to 8K.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>

#include <tavlo/graphics.h>

#include "platform/windows/headless/automation.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo {
namespace {

namespace headless = platform::headless;

// The headless frame adds 6 columns and 29 rows around a framed client area.
constexpr std::int32_t kFrameWidth = 6;
constexpr std::int32_t kFrameHeight = 29;

// A DriverDesktop window: four 32-bit pages and the 32-bit window picture, no row padding.
constexpr std::uint64_t DesktopWindowBytes(std::uint64_t width, std::uint64_t height) {
  return 5 * width * height * 4;
}

// The peak resident memory of the process so far, in bytes.
std::uint64_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

class WindowMemory : public testing::GraphicsTest {
 protected:
  static void OpenCustom(std::int16_t driver, std::int32_t width, std::int32_t height) {
    CustomWidth = width;
    CustomHeight = height;
    std::int16_t mode = ModeCustom;
    OpenGraphics(driver, mode, "MEMORY");
  }
  void TearDown() override {
    CustomWidth = 0;
    CustomHeight = 0;
    GraphicsTest::TearDown();
  }
};

TEST_F(WindowMemory, BeyondTheBoundIsABadModeWithNothingMadeAndJustUnderItOpens) {
  testing::UseScreen(32767, 32767);
  constexpr std::int32_t kWidth = 8000;  // framed, well within the 8192-pixel side limit
  // The tallest window under the limit, computed from the limit and the window's layout.
  constexpr auto kHeight = static_cast<std::int32_t>(WindowMemoryLimit / (5 * 4 * kWidth));
  static_assert(DesktopWindowBytes(kWidth, kHeight) <= WindowMemoryLimit);
  static_assert(DesktopWindowBytes(kWidth, kHeight + 1) > WindowMemoryLimit);
  ASSERT_LE(kHeight + kFrameHeight, 8192);

  // Run first: a successful opening below raises the peak for good.
  const std::uint64_t peak_before = PeakResidentBytes();
  OpenCustom(DriverDesktop, kWidth, kHeight + 1);
  EXPECT_EQ(LastResult(), ResultBadMode);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_FALSE(headless::CurrentWindow().has_value());
  // Three quarters of a gigabyte zeroed and freed would still show in the peak.
  EXPECT_LT(PeakResidentBytes() - peak_before, std::uint64_t{64} << 20);

  OpenCustom(DriverDesktop, kWidth, kHeight);
  ASSERT_TRUE(GraphicsOpen()) << LastResult();
  EXPECT_EQ(LastColumn(), kWidth - 1);
  EXPECT_EQ(LastRow(), kHeight - 1);
  const auto window = headless::CurrentWindow();
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->width, kWidth + kFrameWidth);
}

TEST_F(WindowMemory, ThePalettedDriversNeverMeetTheBoundWithinTheSideLimit) {
  // Four bytes of window picture and at most one of each page: 8 bytes a pixel.
  testing::UseScreen(32767, 32767);
  static_assert(std::uint64_t{8192} * 8192 * 8 <= WindowMemoryLimit);
  std::int16_t driver = Driver8Bit;
  std::int16_t mode = ModeFullScreen;
  OpenGraphics(driver, mode, "PALETTED");
  ASSERT_TRUE(GraphicsOpen()) << LastResult();
  EXPECT_EQ(LastColumn(), 8191) << "the window system's side limit";
  EXPECT_EQ(LastRow(), 8191);
}

TEST_F(WindowMemory, TheLargestModeOfTheTableOpensOnAnEightKScreen) {
  // Full screen in DriverDesktop takes the most of any mode; on a 4K screen a quarter of this.
  testing::UseScreen(8192, 4320);
  static_assert(DesktopWindowBytes(8192, 4320) <= WindowMemoryLimit);
  std::int16_t driver = DriverDesktop;
  std::int16_t mode = ModeFullScreen;
  OpenGraphics(driver, mode, "EIGHT K");
  ASSERT_TRUE(GraphicsOpen()) << LastResult();
  EXPECT_EQ(LastColumn(), 8191);
  EXPECT_EQ(LastRow(), 4319);
}

TEST_F(WindowMemory, ADefaultWindowIsMeasuredAsTheWindowSystemWouldMakeIt) {
  // ModeDefaultWindow leaves the size to the window system: three quarters of this screen, which
  // the side limit cuts to 8192 by 8192, too much for DriverDesktop.
  testing::UseScreen(32767, 32767);
  std::int16_t driver = DriverDesktop;
  std::int16_t mode = ModeDefaultWindow;
  OpenGraphics(driver, mode, "DEFAULT");
  EXPECT_EQ(LastResult(), ResultBadMode);
  EXPECT_FALSE(headless::CurrentWindow().has_value());
}

}  // namespace
}  // namespace tavlo
