// Pixel formats of window and memory device contexts.

#include <gtest/gtest.h>

#include <memory>

#include "platform/drawing/device_context.h"
#include "platform/drawing/window_surface.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/pixel_format.h"
#include "platform/windows/headless/automation.h"

namespace tavlo::platform {
namespace {

// A window device context on a 32x24 surface and a memory one, made afresh in each test so that a
// pixel format set in one test is not seen by another.
struct Contexts {
  std::unique_ptr<DeviceContext> window =
      DeviceContext::CreateForWindow(std::make_shared<WindowSurface>(32, 24));
  std::unique_ptr<DeviceContext> memory = DeviceContext::CreateMemory();
};

// Every request asks for 24 colour bits and 32 depth bits, deeper than the 24 the chosen format
// describes, so a depth beyond the renderer's does not by itself refuse a format.
PixelFormatDescriptor Wanted(std::uint32_t flags) {
  PixelFormatDescriptor wanted;
  wanted.flags = flags;
  wanted.color_bits = 24;
  wanted.depth_bits = 32;
  return wanted;
}

// Whether each of the two contexts is offered a nonzero format for `wanted`.
struct ChoiceCase {
  const char* name;
  PixelFormatDescriptor wanted;
  bool window_gets_one;
  bool memory_gets_one;
};

class ChoosePixelFormatTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoosePixelFormatTest, OffersAFormatOnlyForWhatItCanDraw) {
  Contexts contexts;
  const ChoiceCase& c = GetParam();
  EXPECT_EQ(ChoosePixelFormat(*contexts.window, c.wanted) != 0, c.window_gets_one);
  EXPECT_EQ(ChoosePixelFormat(*contexts.memory, c.wanted) != 0, c.memory_gets_one);
}

// Returns a changed copy of `d`; the captureless lambdas below convert to this function pointer.
PixelFormatDescriptor With(PixelFormatDescriptor d, void (*change)(PixelFormatDescriptor&)) {
  change(d);
  return d;
}

const PixelFormatDescriptor kForWindow =
    Wanted(kPfdDrawToWindow | kPfdSupportOpenGL | kPfdDoubleBuffer);
const PixelFormatDescriptor kForBitmap =
    Wanted(kPfdDrawToBitmap | kPfdSupportGdi | kPfdSupportOpenGL);

// Window flags get a format only on the window context and bitmap flags only on the memory one,
// and OpenGL alone gets one on both. No OpenGL, colour-index pixels, a nonzero layer type, a size
// of zero or version 2 get none. An 8-bit bitmap request still gets one.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, ChoosePixelFormatTest,
    ::testing::Values(
        ChoiceCase{"window", kForWindow, true, false},
        ChoiceCase{"bitmap", kForBitmap, false, true},
        ChoiceCase{"either", Wanted(kPfdSupportOpenGL), true, true},
        ChoiceCase{"no_opengl", Wanted(kPfdDrawToWindow), false, false},
        ChoiceCase{
            "color_index",
            With(kForWindow, [](PixelFormatDescriptor& d) { d.pixel_type = kPfdTypeColorIndex; }),
            false, false},
        ChoiceCase{"overlay", With(kForBitmap, [](PixelFormatDescriptor& d) { d.layer_type = 1; }),
                   false, false},
        ChoiceCase{"size_0", With(kForWindow, [](PixelFormatDescriptor& d) { d.size = 0; }), false,
                   false},
        ChoiceCase{"version_2", With(kForBitmap, [](PixelFormatDescriptor& d) { d.version = 2; }),
                   false, false},
        ChoiceCase{"eight_bit_bitmap",
                   With(kForBitmap, [](PixelFormatDescriptor& d) { d.color_bits = 8; }), false,
                   true}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(PixelFormatTest, IsSetOnceAndDescribed) {
  Contexts contexts;
  const int format = ChoosePixelFormat(*contexts.window, kForWindow);
  ASSERT_NE(format, 0);
  const int other = ChoosePixelFormat(*contexts.memory, kForBitmap);
  ASSERT_NE(other, 0);
  ASSERT_NE(format, other);

  // A format chosen for the other context, or zero, is refused and leaves the window's format at
  // 0.
  EXPECT_FALSE(SetPixelFormat(*contexts.window, other, kForWindow));
  EXPECT_FALSE(SetPixelFormat(*contexts.window, 0, kForWindow));
  EXPECT_EQ(contexts.window->pixel_format(), 0);
  EXPECT_TRUE(SetPixelFormat(*contexts.window, format, kForWindow));
  // Setting the same format again succeeds; only a different one is refused.
  EXPECT_TRUE(SetPixelFormat(*contexts.window, format, kForWindow));
  EXPECT_EQ(contexts.window->pixel_format(), format);

  const auto described = DescribePixelFormat(*contexts.window, format);
  ASSERT_TRUE(described.has_value());
  EXPECT_EQ(described->flags & (kPfdDrawToWindow | kPfdSupportOpenGL),
            kPfdDrawToWindow | kPfdSupportOpenGL);
  EXPECT_EQ(described->depth_bits, 24);  // the deepest the renderer gives
  EXPECT_EQ(described->color_bits, 24);
  // The memory context's format has no description through the window context.
  EXPECT_FALSE(DescribePixelFormat(*contexts.window, other).has_value());
}

TEST(PixelFormatTest, NoneWhileOpenGLIsRefused) {
  Contexts contexts;
  headless::SetOpenGLAllowed(false);
  EXPECT_EQ(ChoosePixelFormat(*contexts.window, kForWindow), 0);
  // While OpenGL is refused, setting a format fails whatever number is given.
  EXPECT_FALSE(SetPixelFormat(*contexts.memory, 2, kForBitmap));
  headless::SetOpenGLAllowed(true);
}

TEST(PixelFormatTest, NoContextWithoutAFormat) {
  Contexts contexts;
  // No format has been set on the memory context yet, so no context is made.
  EXPECT_FALSE(CreateGlContext(*contexts.memory));
  const int format = ChoosePixelFormat(*contexts.memory, kForBitmap);
  ASSERT_TRUE(SetPixelFormat(*contexts.memory, format, kForBitmap));
  headless::SetOpenGLAllowed(false);
  // The format is set, yet the refusal alone stops creation.
  EXPECT_FALSE(CreateGlContext(*contexts.memory));
  headless::SetOpenGLAllowed(true);
  const GlContextHandle context = CreateGlContext(*contexts.memory);
  EXPECT_TRUE(context);
  EXPECT_TRUE(DeleteGlContext(context));
  // The handle is already deleted, so a second delete fails.
  EXPECT_FALSE(DeleteGlContext(context));
}

}  // namespace
}  // namespace tavlo::platform
