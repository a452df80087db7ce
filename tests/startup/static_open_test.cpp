// A program whose global object opens a window, draws, reads a key and closes, all in its
// constructor: before main, and before the library's own start-up objects have been constructed
// (this file is linked ahead of the library, and static constructors run in link order).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

#include "platform/windows/headless/automation.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo {
namespace {

namespace headless = platform::headless;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kKey = 'k';

// What the constructor saw, for the tests to look at once main has started.
struct StaticRun {
  std::int16_t open_result = 1;  // not yet run
  bool opened = false;
  std::int16_t draw_result = 1;
  std::uint8_t key = 0;
  std::int16_t close_result = 1;
  Clock::duration took{};
};

StaticRun& Outcome() {
  static StaticRun run;
  return run;
}

struct OpensFromAStaticConstructor {
  OpensFromAStaticConstructor() {
    // A hang here would hang the whole binary; it fails fast instead.
    static std::atomic<bool> done{false};
    std::thread([] {
      const auto deadline = Clock::now() + std::chrono::seconds(10);
      while (!done.load() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (done.load()) return;
      std::fputs("the static constructor's window is stuck\n", stderr);
      std::_Exit(3);
    }).detach();

    StaticRun& run = Outcome();
    const Clock::time_point start = Clock::now();
    std::int16_t driver = Driver8Bit;
    std::int16_t mode = Mode320x200;
    OpenGraphics(driver, mode, "STATIC");
    run.open_result = LastResult();
    run.opened = GraphicsOpen();
    if (run.opened) {
      SetFill(FillSolid, 4);
      FillBox(10, 10, 20, 20);
      run.draw_result = LastResult();
      // The person at the keyboard, once the window is there.
      std::thread person([] {
        if (headless::WaitForWindow(std::chrono::seconds(5), "STATIC")) headless::PostChar(kKey);
      });
      run.key = NextKey();
      person.join();
      CloseGraphics();
      run.close_result = LastResult();
    }
    run.took = Clock::now() - start;
    done = true;
  }
};

const OpensFromAStaticConstructor opens_from_a_static_constructor;

TEST(StaticConstructor, OpensDrawsReadsAKeyAndClosesOrRefusesAtOnce) {
  const StaticRun& run = Outcome();
  EXPECT_LT(run.took, testing::LivenessBound(std::chrono::seconds(1)));
  if (!run.opened) {
    // The one other outcome allowed: refused at once.
    EXPECT_EQ(run.open_result, ResultNoWindow);
    return;
  }
  EXPECT_EQ(run.open_result, ResultOk);
  EXPECT_EQ(run.draw_result, ResultOk);
  EXPECT_EQ(run.key, kKey) << "the key posted to the window reaches the queue";
  EXPECT_EQ(run.close_result, ResultOk);
  EXPECT_FALSE(GraphicsOpen());
}

TEST(StaticConstructor, TheLibraryWorksAsUsualAfterwards) {
  std::int16_t driver = Driver8Bit;
  std::int16_t mode = Mode320x200;
  OpenGraphics(driver, mode, "AFTER");
  ASSERT_TRUE(GraphicsOpen()) << LastResult();
  ASSERT_TRUE(headless::PostChar('z'));
  EXPECT_EQ(NextKey(), 'z');
  CloseGraphics();
  EXPECT_EQ(LastResult(), ResultOk);
}

}  // namespace
}  // namespace tavlo
