// A window that goes away under its program: the display lost, or the window closed from another
// thread while the program waits for a key. Nothing may wait for a window that will never send
// anything again, and the program must be able to tell a lost window from a closed one.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <thread>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

#include "platform/windows/headless/automation.h"
#include "platform/windows/headless/headless_backend.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo {
namespace {

namespace headless = platform::headless;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using testing::LivenessBound;

class WindowLoss : public testing::GraphicsTest {
 protected:
  void TearDown() override {
    headless::RestoreDisplay();
    GraphicsTest::TearDown();
  }
};

TEST_F(WindowLoss, ALostDisplayIsACloseRequestThenCloseGraphicsSaysTheWindowWasLost) {
  testing::OpenOrFail(Driver8Bit, Mode640x480, "LOST");
  EXPECT_EQ(WindowSystemError(), "") << "a window was just made";

  headless::LoseDisplay();
  ASSERT_TRUE(testing::WaitUntil([] { return CloseRequested.load(); }));
  // Queued as the close box queues it, so that a program's key loop ends the same way.
  ASSERT_TRUE(testing::WaitUntil([] { return KeyWaiting(); }));
  EXPECT_EQ(NextKey(), 0);
  EXPECT_EQ(NextKey(), 107);
  EXPECT_TRUE(GraphicsOpen()) << "the program decides when to close";

  // Nothing more can come from the lost window: NextKey answers at once.
  const Clock::time_point asked = Clock::now();
  EXPECT_EQ(NextKey(), 0);
  EXPECT_LT(Clock::now() - asked, LivenessBound(milliseconds(20)));

  CloseGraphics();
  EXPECT_EQ(LastResult(), ResultNoWindow);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_TRUE(headless::WaitForNoWindow(testing::kPatience));
  EXPECT_EQ(WindowSystemError(), headless::kLostDisplay);

  // No window can be made on a display that is gone, and the reason stays the loss.
  std::int16_t driver = Driver8Bit;
  std::int16_t mode = Mode640x480;
  OpenGraphics(driver, mode, "AFTER");
  EXPECT_EQ(LastResult(), ResultNoWindow);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_EQ(WindowSystemError(), headless::kLostDisplay);

  headless::RestoreDisplay();
  testing::OpenOrFail(Driver8Bit, Mode640x480, "BACK");
  EXPECT_EQ(WindowSystemError(), "");
}

// A program that waits in NextKey when the window goes away: closed from another thread, or lost
// with its display. Both must let NextKey return 0 promptly.
struct GoneCase {
  const char* name;
  void (*take_away)();
  milliseconds within;
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

const GoneCase kGoneCases[] = {
    {"closed_by_another_thread", [] { CloseGraphics(); }, milliseconds(20)},
    {"display_lost", [] { headless::LoseDisplay(); }, milliseconds(20)},
};

class WindowGoneDuringNextKey : public WindowLoss,
                                public ::testing::WithParamInterface<GoneCase> {};

TEST_P(WindowGoneDuringNextKey, ReturnsZeroPromptly) {
  testing::OpenOrFail(Driver8Bit, Mode320x200, "WAITING");
  ASSERT_FALSE(KeyWaiting());
  std::atomic<bool> gone{false};
  Clock::time_point taken_away;
  std::thread other([&] {
    // Long enough that NextKey is surely waiting.
    std::this_thread::sleep_for(milliseconds(100));
    taken_away = Clock::now();
    gone = true;
    GetParam().take_away();
  });
  const std::uint8_t code = NextKey();
  const Clock::time_point returned = Clock::now();
  const bool returned_after_it_was_gone = gone.load();
  other.join();
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(returned_after_it_was_gone) << "NextKey returned while the window was still there";
  EXPECT_LT(returned - taken_away, LivenessBound(GetParam().within));
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowGoneDuringNextKey, ::testing::ValuesIn(kGoneCases),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(WindowLoss, TheClosePairIsQueuedBeforeTheWindowReadsAsLost) {
  // A program that reads keys after the loss gets the close request's pair first, never a zero
  // that only means "nothing more will come" ahead of it.
  for (int round = 0; round < 20; ++round) {
    testing::OpenOrFail(Driver8Bit, Mode320x200, "ROUND");
    std::future<std::uint8_t> first = std::async(std::launch::async, [] { return NextKey(); });
    std::this_thread::sleep_for(milliseconds(5));
    headless::LoseDisplay();
    ASSERT_EQ(first.wait_for(testing::kPatience), std::future_status::ready);
    EXPECT_EQ(first.get(), 0) << "round " << round;
    EXPECT_EQ(NextKey(), 107) << "round " << round;
    CloseGraphics();
    EXPECT_EQ(LastResult(), ResultNoWindow);
    headless::RestoreDisplay();
  }
}

}  // namespace
}  // namespace tavlo
