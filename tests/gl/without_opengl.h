/*
 * Opens an 8-bit 320x200 window in a process where OpenGL cannot be set up, and checks that
 * opening still succeeds while reporting ResultNoOpenGL. Filling, palette changes, drawing on and
 * showing another page, and closing each keep working. Both OpenGL mode switches answer
 * ResultNoOpenGL.
 */
#pragma once

// What a window without OpenGL must still do: shared by the test of the failure switch and the
// test binary that runs without the renderer's library.

#include <gtest/gtest.h>

#include <cstdint>

#include <tavlo/graphics.h>
#include "tavlo/state.h"
#include "testing/inspect.h"
#include "tests/support/graphics_fixture.h"

namespace tavlo::testing {

inline void ExpectEverythingButOpenGLWorks() {
  std::int16_t driver = Driver8Bit;
  std::int16_t mode = Mode320x200;
  OpenGraphics(driver, mode, "NO GL");
  ASSERT_TRUE(GraphicsOpen());
  EXPECT_EQ(LastResult(), ResultNoOpenGL);
  EXPECT_FALSE(internal::State().opengl_available);
  EXPECT_FALSE(internal::State().opengl_direct);

  SetFill(FillSolid, 4);
  FillBox(10, 10, 19, 19);
  EXPECT_EQ(LastResult(), ResultOk);
  const auto page0 = inspect::SnapshotPage(0);
  ASSERT_NE(page0, nullptr);
  EXPECT_EQ(page0->PixelAt(15, 15), 4u);

  SetPaletteEntry(4, 1, 2, 3);
  EXPECT_EQ(LastResult(), ResultOk);
  // The entry set from 1, 2, 3 must read back as {3, 2, 1, 0}: the three values in reverse, then
  // zero.
  EXPECT_EQ(inspect::ColorTable()[4], (platform::ColorTableEntry{3, 2, 1, 0}));

  SetDrawPage(1);
  EXPECT_EQ(LastResult(), ResultOk);
  FillBox(0, 0, 4, 4);
  SetShownPage(1);
  EXPECT_EQ(LastResult(), ResultOk);
  EXPECT_TRUE(WaitUntil([] {
    const inspect::RgbPicture window = inspect::WindowPicture();
    // Pixel (2, 2) lies in the box filled on page 1 in colour 4, so it shows that entry's colour
    // as the RGB word 0x010203.
    return !window.pixels.empty() && window.pixels[2 * window.width + 2] == 0x010203u;
  })) << "the window never showed page 1";

  SetOpenGLMode(true);
  EXPECT_EQ(LastResult(), ResultNoOpenGL);
  // x2 of 4 lies left of x1 of 5, so the rectangle is refused even after a failed OpenGL switch.
  SetViewportRect(5, 5, 4, 9, false);
  ASSERT_EQ(LastResult(), ResultBadParameter);
  SetOpenGLMode(false);
  EXPECT_EQ(LastResult(), ResultNoOpenGL);

  CloseGraphics();
  EXPECT_EQ(LastResult(), ResultOk);
}

}  // namespace tavlo::testing
