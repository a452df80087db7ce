// The show run for real on a thread of its own, while the test plays the person at the keyboard.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

#include "effects/show.h"
#include "platform/base/messages.h"
#include "platform/base/virtual_keys.h"
#include "platform/windows/headless/automation.h"
#include "platform/windows/headless/headless_backend.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo {
namespace {

namespace headless = platform::headless;

// Counts windows made and destroyed, in order, from the window threads.
std::mutex lifecycle_mutex;
std::vector<std::uint32_t> lifecycle;

std::int32_t RecordLifecycle(WindowHandle, std::uint32_t message, std::uint32_t, std::int32_t) {
  if (message == platform::kMsgCreate || message == platform::kMsgDestroy) {
    std::lock_guard lock(lifecycle_mutex);
    lifecycle.push_back(message);
  }
  return 0;
}

// How the test ends each effect.
const std::vector<std::function<bool()>> kEndings = {
    [] { return headless::PostChar('a'); },
    [] { return headless::PostKeyDown(platform::kVkF1); },  // a pair: 0, 59
    [] { return headless::PostClose(); },
    [] { return headless::PostKeyDown(platform::kVkEscape); },
    [] { return headless::PostKeyDown(platform::kVkReturn); },
    [] { return headless::PostSysKeyDown('X', {.alt = true}); },
    [] { return headless::PostChar(' '); },
};

class ShowTest : public testing::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    MouseHook = &RecordLifecycle;
    std::lock_guard lock(lifecycle_mutex);
    lifecycle.clear();
  }
  void TearDown() override {
    MouseHook = nullptr;
    headless::RestoreDisplay();
    GraphicsTest::TearDown();
  }
};

TEST_F(ShowTest, RunsSevenWindowsInOrderEachEndedByOneKey) {
  const std::vector<std::string> captions = {"STELUTE", "ROTOZOOM", "MODEL",     "TUNEL",
                                             "PODEA",   "PLASMA",   "SINUS WAVE"};
  ASSERT_EQ(effects::ShowOrder().size(), captions.size());
  std::future<int> show = std::async(std::launch::async, [] { return effects::RunShow(stderr); });

  platform::WindowHandle previous = 0;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const auto window = headless::WaitForWindow(testing::kPatience, captions[i]);
    ASSERT_TRUE(window.has_value()) << "no window " << captions[i];
    EXPECT_NE(window->handle, previous) << "each effect has a window of its own";
    EXPECT_EQ(window->client.Width(), 640);
    EXPECT_EQ(window->client.Height(), 480);
    EXPECT_FALSE(KeyWaiting()) << captions[i] << " starts with an empty key queue";

    if (i == 0) {
      // A modifier alone queues nothing and does not end the effect.
      ASSERT_TRUE(headless::PostKeyDown(platform::kVkShift, {.shift = true}));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_EQ(headless::CurrentWindow()->handle, window->handle);
    }
    ASSERT_TRUE(kEndings[i]());
    previous = window->handle;
  }

  ASSERT_EQ(show.wait_for(testing::kPatience), std::future_status::ready);
  EXPECT_EQ(show.get(), 0);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_FALSE(headless::CurrentWindow().has_value());

  std::lock_guard lock(lifecycle_mutex);
  ASSERT_EQ(lifecycle.size(), 14u);
  for (std::size_t i = 0; i < lifecycle.size(); ++i) {
    EXPECT_EQ(lifecycle[i], i % 2 == 0 ? platform::kMsgCreate : platform::kMsgDestroy)
        << "never two windows at once";
  }
}

TEST_F(ShowTest, EndsAtOnceWithOneLineWhenNoWindowCanBeMade) {
  headless::FailNextWindowCreation();
  std::FILE* errors = std::tmpfile();
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(effects::RunShow(errors), 1);
  std::rewind(errors);
  std::string text;
  for (int c; (c = std::fgetc(errors)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(errors);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("STELUTE"), std::string::npos) << text;
  EXPECT_NE(text.find("(a test asked for it)"), std::string::npos)
      << "the window system's reason is in the line: " << text;
  EXPECT_FALSE(GraphicsOpen());
}

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

// The display goes away during the third effect: the show ends there, with status 1 and one line
// that names the effect and the window system's reason, and opens no further window.
TEST_F(ShowTest, EndsWithOneLineWhenTheDisplayGoesAwayUnderAnEffect) {
  std::FILE* errors = std::tmpfile();
  ASSERT_NE(errors, nullptr);
  std::future<int> show =
      std::async(std::launch::async, [errors] { return effects::RunShow(errors); });
  for (const char* caption : {"STELUTE", "ROTOZOOM"}) {
    ASSERT_TRUE(headless::WaitForWindow(testing::kPatience, caption)) << caption;
    ASSERT_TRUE(headless::PostChar('a'));
  }
  ASSERT_TRUE(headless::WaitForWindow(testing::kPatience, "MODEL"));
  headless::LoseDisplay();
  const auto lost = std::chrono::steady_clock::now();
  ASSERT_EQ(show.wait_for(testing::kPatience), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - lost,
            testing::LivenessBound(std::chrono::seconds(2)));
  EXPECT_EQ(show.get(), 1);

  const std::string text = ReadAll(errors);
  std::fclose(errors);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("MODEL"), std::string::npos) << text;
  EXPECT_NE(text.find(headless::kLostDisplay), std::string::npos) << text;
  EXPECT_FALSE(GraphicsOpen());
  std::lock_guard lock(lifecycle_mutex);
  EXPECT_EQ(lifecycle.size(), 6u) << "three windows made and destroyed, no fourth";
}

// While an effect draws flat out, the window thread still takes its turn at the library's lock
// once per display frame: the window keeps being presented, at the display's pace.
TEST_F(ShowTest, TheWindowKeepsItsPaceWhileAnEffectDrawsFlatOut) {
  const effects::ShowEntry& plasma = effects::ShowOrder()[5];
  ASSERT_EQ(plasma.caption, "PLASMA");
  ASSERT_TRUE(effects::OpenAndStep(plasma, 0));
  const std::unique_ptr<effects::Effect> effect = plasma.make();
  effect->SetUp();
  const std::uint64_t presents_before = headless::PresentCount();
  const auto start = std::chrono::steady_clock::now();
  long frames = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
    effect->Step();
    ++frames;
  }
  const std::uint64_t presents = headless::PresentCount() - presents_before;
  // The last step ends after the second is up; under a sanitizer it can take a tenth of one.
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  CloseGraphics();
  ASSERT_GT(frames, 1);
  // Sixty a second, less what a loaded machine or a sanitizer costs; a starved window thread
  // would manage one or two at most.
  EXPECT_GE(presents, 10u) << frames << " frames drawn";
  EXPECT_LE(static_cast<double>(presents), 60 * elapsed.count() + 2) << elapsed.count() << " s";
}

}  // namespace
}  // namespace tavlo
