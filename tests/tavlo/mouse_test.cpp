// Mouse messages as a mouse hook sees them: the public message numbers, and the helpers that
// unpack the position, the flags and the wheel's turn from what the in-memory window system
// packs. The messages travel the real path: posted to the window thread, dispatched to the
// window procedure and handed to the hook.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

#include "platform/base/messages.h"
#include "platform/windows/headless/automation.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo {
namespace {

namespace headless = platform::headless;
using testing::WaitUntil;

// The words of a message, written out by hand: x in the low half of lparam, y in the high half,
// each 16-bit two's complement; the flags in the low half of wparam, a wheel's turn in the high.
struct PackedCase {
  const char* name;
  std::int32_t lparam;
  std::uint32_t wparam;
  std::int16_t x;
  std::int16_t y;
  std::uint32_t buttons;
  std::int16_t wheel;
};

const PackedCase kPackedCases[] = {
    {"origin", 0x00000000, 0x00000000, 0, 0, 0, 0},
    {"last_pixel_of_640_by_480", 0x01DF027F, 0x00000001, 639, 479, MouseLeftButton, 0},
    {"left_of_and_above_the_window", static_cast<std::int32_t>(0xFFF6FFFB), 0x00000002, -5, -10,
     MouseRightButton, 0},
    {"ends_of_the_range", static_cast<std::int32_t>(0x7FFF8000), 0x0000001C, -32768, 32767,
     MouseMiddleButton | MouseControl | MouseShift, 0},
    {"wheel_away", 0x00640032, 0x00780000, 50, 100, 0, 120},
    {"wheel_towards_with_left", 0x00640032, 0xFF100001, 50, 100, MouseLeftButton, -240},
};

TEST(MouseHelpers, UnpackWordsPackedByHand) {
  for (const PackedCase& c : kPackedCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MouseX(c.lparam), c.x);
    EXPECT_EQ(MouseY(c.lparam), c.y);
    EXPECT_EQ(MouseButtons(c.wparam), c.buttons);
    EXPECT_EQ(MouseWheelDelta(c.wparam), c.wheel);
  }
}

struct Seen {
  std::uint32_t message;
  std::int16_t x;
  std::int16_t y;
  std::uint32_t buttons;
  std::int16_t wheel;
  friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "message " << s.message << " at (" << s.x << ", " << s.y << ") buttons " << s.buttons
      << " wheel " << s.wheel;
}

// The hook runs on the window thread; the test reads what it saw under the lock.
class MouseRecorder {
 public:
  static std::int32_t Hook(WindowHandle, std::uint32_t message, std::uint32_t wparam,
                           std::int32_t lparam) {
    if (message == MessageCreate || message == MessageDestroy) return 0;
    std::lock_guard lock(mutex_);
    seen_.push_back({message, MouseX(lparam), MouseY(lparam), MouseButtons(wparam),
                     message == MessageMouseWheel ? MouseWheelDelta(wparam) : std::int16_t{0}});
    return 0;
  }
  static std::vector<Seen> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(seen_, {});
  }
  static std::size_t Count() {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }

 private:
  static inline std::mutex mutex_;
  static inline std::vector<Seen> seen_;
};

class MouseHookTest : public testing::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    MouseHook = &MouseRecorder::Hook;
    testing::OpenOrFail(Driver8Bit, Mode640x480, "MOUSE");
    MouseRecorder::Take();
  }
  void TearDown() override {
    GraphicsTest::TearDown();
    MouseHook = nullptr;
  }
};

// What is posted, in the window system's numbers, and what the hook must read with the public
// names.
struct PostedCase {
  std::uint32_t posted;
  std::int32_t x;
  std::int32_t y;
  std::uint32_t flags;
  std::int32_t wheel;
  Seen expected;
};

TEST_F(MouseHookTest, EachMouseMessageReachesTheHookWithItsPositionButtonsAndTurn) {
  const PostedCase cases[] = {
      {platform::kMsgMouseMove, 10, 20, 0, 0, {MessageMouseMove, 10, 20, 0, 0}},
      {platform::kMsgLeftButtonDown,
       639,
       479,
       platform::kMouseLeftButton,
       0,
       {MessageLeftButtonDown, 639, 479, MouseLeftButton, 0}},
      {platform::kMsgMouseMove,
       -3,
       700,
       platform::kMouseLeftButton | platform::kMouseShift,
       0,
       {MessageMouseMove, -3, 700, MouseLeftButton | MouseShift, 0}},
      {platform::kMsgLeftButtonUp, 0, 0, 0, 0, {MessageLeftButtonUp, 0, 0, 0, 0}},
      {platform::kMsgRightButtonDown,
       1,
       2,
       platform::kMouseRightButton | platform::kMouseControl,
       0,
       {MessageRightButtonDown, 1, 2, MouseRightButton | MouseControl, 0}},
      {platform::kMsgRightButtonUp,
       1,
       2,
       platform::kMouseControl,
       0,
       {MessageRightButtonUp, 1, 2, MouseControl, 0}},
      {platform::kMsgMiddleButtonDown,
       -32768,
       32767,
       platform::kMouseMiddleButton,
       0,
       {MessageMiddleButtonDown, -32768, 32767, MouseMiddleButton, 0}},
      {platform::kMsgMiddleButtonUp, 320, 240, 0, 0, {MessageMiddleButtonUp, 320, 240, 0, 0}},
      {platform::kMsgMouseWheel, 100, 50, 0, 120, {MessageMouseWheel, 100, 50, 0, 120}},
      {platform::kMsgMouseWheel,
       100,
       50,
       platform::kMouseRightButton,
       -360,
       {MessageMouseWheel, 100, 50, MouseRightButton, -360}},
  };
  std::vector<Seen> expected;
  for (const PostedCase& c : cases) {
    ASSERT_TRUE(headless::PostMouse(c.posted, c.x, c.y, c.flags, c.wheel));
    expected.push_back(c.expected);
  }
  ASSERT_TRUE(WaitUntil([&] { return MouseRecorder::Count() >= expected.size(); }));
  EXPECT_EQ(MouseRecorder::Take(), expected);
}

TEST_F(MouseHookTest, MouseMessagesQueueNoKeys) {
  ASSERT_TRUE(headless::PostMouse(platform::kMsgLeftButtonDown, 5, 5, platform::kMouseLeftButton));
  ASSERT_TRUE(headless::PostMouse(platform::kMsgMouseWheel, 5, 5, 0, 120));
  EXPECT_TRUE(testing::CodesBeforeMarker().empty());
  EXPECT_EQ(MouseRecorder::Take().size(), 2u);
}

TEST_F(MouseHookTest, OnlyMouseMessagesCanBePostedAsMouseInput) {
  EXPECT_FALSE(headless::PostMouse(platform::kMsgKeyDown, 5, 5, 0));
  EXPECT_FALSE(headless::PostMouse(platform::kMsgMouseWheel + 1, 5, 5, 0));
}

}  // namespace
}  // namespace tavlo
