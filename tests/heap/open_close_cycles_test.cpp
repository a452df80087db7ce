// What a thousand windows leave behind on the heap: nothing that grows with their number.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

#include "platform/windows/headless/automation.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo {
namespace {

namespace headless = platform::headless;

// Opens a window, does a little of everything a program does, and closes it.
void OneCycle(int cycle) {
  std::int16_t driver = cycle % 2 == 0 ? Driver8Bit : DriverDesktop;
  std::int16_t mode = Mode320x200;
  OpenGraphics(driver, mode, "CYCLE");
  ASSERT_TRUE(GraphicsOpen()) << "opening " << cycle << " left " << LastResult();
  SetFill(FillCross, 5);
  FillBox(10, 10, 100, 60);
  SetPenColor(9);
  DrawCircle(160, 100, 40);
  ASSERT_TRUE(headless::PostChar('c'));
  EXPECT_EQ(NextKey(), 'c');
  CloseGraphics();
  ASSERT_EQ(LastResult(), ResultOk);
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

TEST(HeapAcrossCycles, AThousandOpeningsLeaveTheHeapWhereTheTenthLeftIt) {
  if (testing::kSanitizedBuild) {
    GTEST_SKIP() << "a sanitizer's allocator keeps books of its own, which mallinfo2 does not see";
  }
  const char* const tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables == nullptr ||
      std::string_view(tunables).find("tcache_count=0") == std::string::npos) {
    GTEST_SKIP() << "run with GLIBC_TUNABLES=glibc.malloc.tcache_count=0, as CTest does";
  }
  // The first openings make what lasts for the process (the font catalogue, the class registry).
  for (int cycle = 1; cycle <= 10; ++cycle) OneCycle(cycle);
  const std::size_t after_tenth = HeapInUse();
  for (int cycle = 11; cycle <= 1000; ++cycle) {
    OneCycle(cycle);
    if (HasFatalFailure()) return;
  }
  const std::size_t after_last = HeapInUse();
  constexpr std::size_t kSlack = 512;
  EXPECT_LE(after_last, after_tenth + kSlack) << "grew from " << after_tenth;
  EXPECT_GE(after_last + kSlack, after_tenth) << "shrank from " << after_tenth;
}

}  // namespace
}  // namespace tavlo
