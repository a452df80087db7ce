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

// The heap in use after the tenth cycle and after the thousandth; nothing when the run cannot
// count (skipped with the reason).
struct HeapCount {
  std::size_t after_tenth = 0;
  std::size_t after_last = 0;
};

class HeapAcrossCycles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testing::kSanitizedBuild) {
      GTEST_SKIP()
          << "a sanitizer's allocator keeps books of its own, which mallinfo2 does not see";
    }
    const char* const tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables == nullptr ||
        std::string_view(tunables).find("tcache_count=0") == std::string::npos) {
      GTEST_SKIP() << "run with GLIBC_TUNABLES=glibc.malloc.tcache_count=0, as CTest does";
    }
  }
  void TearDown() override { headless::SetOpenGLAllowed(true); }

  HeapCount Count() {
    HeapCount count;
    // The first openings make what lasts for the process (the font catalogue, the class
    // registry, the renderer's shared state).
    for (int cycle = 1; cycle <= 10; ++cycle) OneCycle(cycle);
    count.after_tenth = HeapInUse();
    for (int cycle = 11; cycle <= 1000; ++cycle) {
      OneCycle(cycle);
      if (HasFatalFailure()) return count;
    }
    count.after_last = HeapInUse();
    return count;
  }
};

TEST_F(HeapAcrossCycles, AThousandOpeningsLeaveTheHeapWhereTheTenthLeftIt) {
  headless::SetOpenGLAllowed(false);
  const HeapCount count = Count();
  constexpr std::size_t kSlack = 512;
  EXPECT_LE(count.after_last, count.after_tenth + kSlack) << "grew from " << count.after_tenth;
  EXPECT_GE(count.after_last + kSlack, count.after_tenth) << "shrank from " << count.after_tenth;
}

// Mesa's off-screen renderer (22.3) loses a little of every context that was ever made current,
// which no call of its interface gives back: about 200 bytes a window. That is all that may grow.
TEST_F(HeapAcrossCycles, WithOpenGLOnlyTheRenderersOwnLossGrows) {
  const HeapCount count = Count();
  if (LastResult() == ResultNoOpenGL) GTEST_SKIP() << "no OpenGL here";
  constexpr std::size_t kPerWindow = 320;
  EXPECT_LE(count.after_last, count.after_tenth + 990 * kPerWindow)
      << "grew from " << count.after_tenth;
}

}  // namespace
}  // namespace tavlo
