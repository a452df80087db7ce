// The figures program run for real on a thread of its own, while the test plays the person at the
// keyboard; and its end when no window can be made.

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

#include "figures/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <ostream>
#include <string>

#include "platform/base/virtual_keys.h"
#include "platform/windows/headless/automation.h"
#include "platform/windows/headless/headless_backend.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo::figures {
namespace {

namespace headless = platform::headless;

// True once the window shows something other than black: frames are being shown.
bool WindowShowsAFigure() {
  const auto window = headless::SnapshotWindowSurface();
  // A missing snapshot means nothing is shown yet, and any nonzero pixel counts as a figure.
  if (!window) return false;
  for (int y = 0; y < window->height(); ++y) {
    for (int x = 0; x < window->width(); ++x) {
      if (window->PixelAt(x, y) != 0) return true;
    }
  }
  return false;
}

struct EndingCase {
  const char* name;
  // Posts one way of ending the program to the window system and returns whether the post
  // succeeded.
  std::function<bool()> end;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

// There are four endings: a letter, Escape, F1 and the close box, and each is expected to stop the
// program the same way.
const EndingCase kEndings[] = {
    {"letter", [] { return headless::PostChar('a'); }},
    {"escape", [] { return headless::PostKeyDown(platform::kVkEscape); }},
    {"function_key_pair", [] { return headless::PostKeyDown(platform::kVkF1); }},
    {"close_box", [] { return headless::PostClose(); }},
};

class Ending : public tavlo::testing::GraphicsTest,
               public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Ending, AnimatesUntilAKeyThenClosesAndExits0) {
  // The program runs on a thread of its own so this one can press keys and watch the window.
  std::future<int> program = std::async(std::launch::async, [] { return RunFigures(stderr); });
  const auto window = headless::WaitForWindow(tavlo::testing::kPatience, std::string(kCaption));
  ASSERT_TRUE(window.has_value()) << "no window titled " << kCaption;
  EXPECT_EQ(window->client.Width(), 640);
  EXPECT_EQ(window->client.Height(), 480);
  EXPECT_TRUE(tavlo::testing::WaitUntil(WindowShowsAFigure)) << "no frame was ever shown";
  // This short wait must time out, because the program has to keep animating until something ends
  // it.
  EXPECT_EQ(program.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
      << "ended with no key pressed";

  ASSERT_TRUE(GetParam().end());
  // After the ending is posted, the program must return 0, close graphics and remove its window.
  ASSERT_EQ(program.wait_for(tavlo::testing::kPatience), std::future_status::ready);
  EXPECT_EQ(program.get(), 0);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_FALSE(headless::CurrentWindow().has_value());
  // Every ending, the close box included, leaves its code queued for KeyWaiting to see.
  EXPECT_TRUE(KeyWaiting()) << "the code that ended the loop is left in the queue";
}

INSTANTIATE_TEST_SUITE_P(Keys, Ending, ::testing::ValuesIn(kEndings),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

class Failure : public tavlo::testing::GraphicsTest {};

TEST_F(Failure, EndsAtOnceWithOneLineWhenNoWindowCanBeMade) {
  // Set before RunFigures is called, so the program's very first window creation is refused.
  headless::FailNextWindowCreation();
  std::FILE* errors = std::tmpfile();
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(RunFigures(errors), 1);
  std::rewind(errors);
  std::string text;
  // Reads the whole temporary file back, byte by byte, up to EOF.
  for (int c; (c = std::fgetc(errors)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(errors);
  // There must be exactly one newline and it must be the last character, so the message is a
  // single complete line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_TRUE(text.ends_with('\n')) << text;
  EXPECT_NE(text.find(kCaption), std::string::npos) << text;
  EXPECT_NE(text.find("no window"), std::string::npos) << text;
  EXPECT_NE(text.find("(a test asked for it)"), std::string::npos)
      << "the window system's reason is in the line: " << text;
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_FALSE(headless::CurrentWindow().has_value());
}

class DisplayLoss : public tavlo::testing::GraphicsTest {
 protected:
  // Gives the display back after the test took it away, before the base fixture tears down.
  void TearDown() override {
    headless::RestoreDisplay();
    GraphicsTest::TearDown();
  }
};

TEST_F(DisplayLoss, EndsWithOneLineAndStatus1WhenTheDisplayGoesAway) {
  std::FILE* errors = std::tmpfile();
  ASSERT_NE(errors, nullptr);
  std::future<int> program =
      std::async(std::launch::async, [errors] { return RunFigures(errors); });
  ASSERT_TRUE(headless::WaitForWindow(tavlo::testing::kPatience, std::string(kCaption)));
  headless::LoseDisplay();
  // Timed from the loss, so the program is shown to end within LivenessBound of two seconds and
  // not just eventually.
  const auto lost = std::chrono::steady_clock::now();
  ASSERT_EQ(program.wait_for(tavlo::testing::kPatience), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - lost,
            tavlo::testing::LivenessBound(std::chrono::seconds(2)));
  // The status is 1, not the 0 a key gives, since no key ended the loop.
  EXPECT_EQ(program.get(), 1) << "a lost window is not a key pressed";
  std::rewind(errors);
  std::string text;
  for (int c; (c = std::fgetc(errors)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(errors);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find(kCaption), std::string::npos) << text;
  // The line names the window and carries the window system's text for the lost display.
  EXPECT_NE(text.find(headless::kLostDisplay), std::string::npos) << text;
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_TRUE(headless::WaitForNoWindow(tavlo::testing::kPatience));
}

}  // namespace
}  // namespace tavlo::figures
