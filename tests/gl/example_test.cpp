// The gl-triangle example run on the in-memory window system: its program runs on a thread of
// its own, as a program's main thread, while the test watches the window and presses the keys.

#include <gtest/gtest.h>

#include <future>

#include <tavlo/graphics.h>
#include "examples/gl-triangle/triangle_example.h"
#include "platform/windows/headless/automation.h"
#include "testing/inspect.h"
#include "tests/gl/mesa_oracle.h"
#include "tests/support/graphics_fixture.h"
#include "tests/tavlo/drawing_helpers.h"

namespace tavlo::testing {
namespace {

class TriangleExampleTest : public GraphicsTest {};

TEST_F(TriangleExampleTest, DrawsOnAPageThenOnTheWindowAndEndsOnKeys) {
  // The expected pictures are made before the program starts. Mesa compiles with LLVM, which
  // ThreadSanitizer does not see into, and two threads that render for the first time at once
  // meet in LLVM's lazily made statics: a race that only the sanitizer's blindness reports.
  const auto on_page = RenderedByMesa(
      640, 480, [] { gl_triangle::DrawTriangle(0.0f, 0.0f, 168.0f / 255.0f, true); });
  const auto on_window =
      RenderedByMesa(640, 480, [] { gl_triangle::DrawTriangle(0.0f, 0.0f, 0.0f, false); });

  std::future<int> program = std::async(std::launch::async, gl_triangle::RunTriangleExample);
  ASSERT_TRUE(platform::headless::WaitForWindow(kPatience, gl_triangle::kCaption).has_value());

  // Page 1 is shown once the triangle is on it, in the default palette's entries.
  ASSERT_TRUE(WaitUntil([] { return internal::State().shown_page.load() == 1; }));
  const auto expected_page = NearestEntries(*on_page, 8, inspect::ColorTable());
  EXPECT_TRUE(SamePicture(*Page(1), *expected_page, "example_page"));
  EXPECT_TRUE(WindowBecomes(*AsRgb(*expected_page), "example_window_page"));

  ASSERT_TRUE(platform::headless::PostChar(' '));
  EXPECT_TRUE(WindowBecomes(*AsRgb(*on_window), "example_window_direct"));
  // The page keeps its own picture.
  EXPECT_TRUE(SamePicture(*Page(1), *expected_page, "example_page_after"));

  ASSERT_TRUE(platform::headless::PostChar(' '));
  ASSERT_EQ(program.wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(program.get(), 0);
  EXPECT_FALSE(GraphicsOpen());
}

}  // namespace
}  // namespace tavlo::testing
