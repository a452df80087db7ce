// The library's OpenGL mode: the set-up at opening, switching between the window and the draw
// page, and pictures drawn with OpenGL reaching pages and the window.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include <tavlo/graphics.h>
#include "platform/windows/headless/automation.h"
#include "platform/windows/window_system.h"
#include "tavlo/state.h"
#include "testing/inspect.h"
#include "tests/gl/mesa_oracle.h"
#include "tests/gl/without_opengl.h"
#include "tests/support/graphics_fixture.h"
#include "tests/tavlo/drawing_helpers.h"

namespace tavlo::testing {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

class OpenGLModeTest : public GraphicsTest {
 protected:
  void TearDown() override {
    GraphicsTest::TearDown();
    platform::headless::SetOpenGLAllowed(true);
  }

  // Waits until the window has been painted since it was shown, so that a paint does not cover
  // what OpenGL draws on it directly.
  static void AwaitFirstPaint() {
    EXPECT_TRUE(WaitUntil([] { return !platform::UpdateRect(internal::State().window); }));
  }

  // The expected page: what the renderer draws, as the page's depth holds it.
  static std::shared_ptr<platform::Surface> Expected(void (*scene)(), int bits_per_pixel) {
    auto rgb = RenderedByMesa(kWidth, kHeight, scene);
    if (bits_per_pixel == 32) return rgb;
    return NearestEntries(*rgb, bits_per_pixel, inspect::ColorTable());
  }
};

TEST_F(OpenGLModeTest, OpeningMakesThePageContextCurrent) {
  OpenOrFail(Driver8Bit, Mode320x200);
  EXPECT_EQ(LastResult(), ResultOk);
  EXPECT_TRUE(internal::State().opengl_available);
  EXPECT_FALSE(internal::State().opengl_direct);
  ASSERT_NE(glGetString(GL_VERSION), nullptr);
  GLint depth_bits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
  EXPECT_EQ(depth_bits, 24);
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kWidth);
  EXPECT_EQ(viewport[3], kHeight);
}

TEST_F(OpenGLModeTest, WithoutOpenGLEverythingElseWorks) {
  platform::headless::SetOpenGLAllowed(false);
  ExpectEverythingButOpenGLWorks();
}

TEST_F(OpenGLModeTest, NeedsAWindow) {
  OpenOrFail(Driver8Bit, Mode320x200);
  CloseGraphics();
  SetOpenGLMode(true);
  EXPECT_EQ(LastResult(), ResultNotOpen);
  SetOpenGLMode(false);
  EXPECT_EQ(LastResult(), ResultNotOpen);
  // The program's own flush finds nothing of the closed window's.
  glFinish();
  glFlush();
}

class ViewportAcrossSwitchTest : public OpenGLModeTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(ViewportAcrossSwitchTest, KeepsCornersAndClipping) {
  const bool clip = GetParam();
  OpenOrFail(Driver8Bit, Mode320x200);
  SetViewportRect(10, 20, 109, 119, clip);
  SetOpenGLMode(true);
  EXPECT_EQ(LastResult(), ResultOk);
  EXPECT_TRUE(internal::State().opengl_direct);
  SetOpenGLMode(false);
  EXPECT_EQ(LastResult(), ResultOk);
  EXPECT_FALSE(internal::State().opengl_direct);

  const internal::GraphicsState& state = internal::State();
  EXPECT_EQ(state.viewport.x1, 10);
  EXPECT_EQ(state.viewport.y1, 20);
  EXPECT_EQ(state.viewport.x2, 109);
  EXPECT_EQ(state.viewport.y2, 119);
  EXPECT_EQ(state.viewport.clip, clip);
  EXPECT_EQ(static_cast<bool>(state.clip_region), clip);

  SetFill(FillSolid, 9);
  FillBox(0, 0, 200, 200);
  auto expected = Picture(kWidth, kHeight, 8, 0);
  if (clip) {
    Paint(*expected, 10, 20, 109, 119, 9);
  } else {
    Paint(*expected, 10, 20, 210, 220, 9);
  }
  EXPECT_TRUE(SamePicture(*Page(0), *expected, clip ? "switch_clipped" : "switch_unclipped"));
}

INSTANTIATE_TEST_SUITE_P(Clip, ViewportAcrossSwitchTest, ::testing::Bool());

struct DriverCase {
  std::int16_t driver;
  int bits_per_pixel;
};

class PageRenderingTest : public OpenGLModeTest,
                          public ::testing::WithParamInterface<DriverCase> {};

TEST_P(PageRenderingTest, ThePictureReachesThePageAndThroughItTheWindow) {
  OpenOrFail(GetParam().driver, Mode320x200);
  DrawScene();
  glFinish();
  const auto expected = Expected(DrawScene, GetParam().bits_per_pixel);
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "gl_on_page"));
  // Page 0 is shown: the window paints it, in the palette's colours.
  EXPECT_TRUE(WindowBecomes(*AsRgb(*expected), "gl_page_on_window"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, PageRenderingTest,
                         ::testing::Values(DriverCase{Driver1Bit, 1}, DriverCase{Driver4Bit, 4},
                                           DriverCase{Driver8Bit, 8},
                                           DriverCase{DriverDesktop, 32}),
                         [](const auto& each) {
                           return std::to_string(each.param.bits_per_pixel);
                         });

TEST_F(OpenGLModeTest, DirectModeDrawsOnTheWindowAndNotOnThePage) {
  OpenOrFail(Driver8Bit, Mode320x200);
  AwaitFirstPaint();
  SetOpenGLMode(true);
  DrawOtherScene();
  glFlush();
  const auto expected = RenderedByMesa(kWidth, kHeight, DrawOtherScene);
  EXPECT_TRUE(SamePicture(*Window(), *expected, "gl_direct_window"));
  EXPECT_TRUE(SamePicture(*Page(0), *Picture(kWidth, kHeight, 8, 0), "gl_direct_page"));

  // Back on the page: the page context draws there, and the window shows the page again.
  SetOpenGLMode(false);
  DrawScene();
  glFinish();
  const auto on_page = Expected(DrawScene, 8);
  EXPECT_TRUE(SamePicture(*Page(0), *on_page, "gl_page_after_direct"));
  EXPECT_TRUE(WindowBecomes(*AsRgb(*on_page), "gl_window_after_direct"));
}

TEST_F(OpenGLModeTest, AHiddenPageShowsItsPictureOnlyWhenShown) {
  OpenOrFail(Driver8Bit, Mode320x200);
  AwaitFirstPaint();
  SetDrawPage(1);
  SetOpenGLMode(false);  // the page context now renders into page 1
  DrawScene();
  glFinish();
  const auto expected = Expected(DrawScene, 8);
  EXPECT_TRUE(SamePicture(*Page(1), *expected, "gl_hidden_page"));
  EXPECT_TRUE(SamePicture(*Page(0), *Picture(kWidth, kHeight, 8, 0), "gl_shown_page"));
  const std::uint64_t presents = platform::headless::PresentCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(SamePicture(*Window(), *Picture(kWidth, kHeight, 32, 0), "gl_window_before_flip"))
      << platform::headless::PresentCount() - presents << " presents meanwhile";

  SetShownPage(1);
  EXPECT_TRUE(WindowBecomes(*AsRgb(*expected), "gl_window_after_flip"));
}

// The renderer's own colour buffer is not loaded from the page: a flush after drawing puts its
// whole picture on the page, and a flush with nothing drawn leaves the page alone.
class FlushTest : public OpenGLModeTest, public ::testing::WithParamInterface<bool> {
 protected:
  static void Flush() {
    if (GetParam()) {
      glFinish();
    } else {
      glFlush();
    }
  }
};

TEST_P(FlushTest, OnlyNewDrawingReplacesTheLibrarysDrawing) {
  OpenOrFail(Driver8Bit, Mode320x200);
  DrawScene();
  Flush();
  SetFill(FillSolid, 15);
  FillBox(5, 5, 14, 14);
  auto expected = Expected(DrawScene, 8);
  Paint(*expected, 5, 5, 14, 14, 15);
  Flush();
  EXPECT_TRUE(SamePicture(*Page(0), *expected, "gl_flush_nothing_new"));

  DrawOtherScene();
  Flush();
  EXPECT_TRUE(SamePicture(*Page(0), *Expected(DrawOtherScene, 8), "gl_flush_new_drawing"));
}

INSTANTIATE_TEST_SUITE_P(FinishOrFlush, FlushTest, ::testing::Bool(),
                         [](const auto& each) { return each.param ? "glFinish" : "glFlush"; });

TEST_F(OpenGLModeTest, SwitchingDeliversWhatWasDrawnBefore) {
  OpenOrFail(Driver8Bit, Mode320x200);
  DrawScene();  // not flushed
  EXPECT_TRUE(SamePicture(*Page(0), *Picture(kWidth, kHeight, 8, 0), "gl_unflushed"));
  SetOpenGLMode(true);
  EXPECT_TRUE(SamePicture(*Page(0), *Expected(DrawScene, 8), "gl_switch_delivers"));
}

TEST_F(OpenGLModeTest, ThePageContextRendersIntoTheDrawPageOfTheSwitch) {
  OpenOrFail(Driver8Bit, Mode320x200);
  SetDrawPage(2);
  SetOpenGLMode(false);
  SetDrawPage(3);  // no switch: the context stays with page 2
  DrawScene();
  glFinish();
  EXPECT_TRUE(SamePicture(*Page(2), *Expected(DrawScene, 8), "gl_page_2"));
  for (int page : {0, 1, 3}) {
    EXPECT_TRUE(SamePicture(*Page(page), *Picture(kWidth, kHeight, 8, 0), "gl_other_page"))
        << "page " << page;
  }
}

}  // namespace
}  // namespace tavlo::testing
