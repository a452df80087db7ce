// Rendering contexts on the renderer: which surface a picture goes to, when, and from which
// thread.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/drawing/device_context.h"
#include "platform/drawing/window_surface.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/pixel_format.h"
#include "platform/objects/objects.h"
#include "tests/gl/mesa_oracle.h"
#include "tests/support/picture.h"

namespace tavlo::platform {
namespace {

using tavlo::testing::DrawOtherScene;
using tavlo::testing::DrawScene;
using tavlo::testing::RenderedByMesa;
using tavlo::testing::SamePicture;

// Both surfaces and every Mesa picture share this size, so SamePicture compares whole pictures and
// a delivery's area can be checked against page_->bounds().
constexpr int kWidth = 48;
constexpr int kHeight = 32;

// A memory context with a 32-bit bitmap and a window context, both with their pixel formats,
// and a rendering context for each.
class GlContextTest : public ::testing::Test {
 protected:
  // Each device context gets its pixel format before CreateGlContext is called on it; an ASSERT
  // failing inside the loop returns from SetUp early, leaving the contexts unmade.
  void SetUp() override {
    window_surface_ = std::make_shared<WindowSurface>(kWidth, kHeight);
    window_dc_ = DeviceContext::CreateForWindow(window_surface_);
    page_ = Surface::Create(kWidth, kHeight, 32);
    bitmap_ = CreateBitmap(page_);
    page_dc_ = DeviceContext::CreateMemory();
    page_dc_->SelectBitmap(bitmap_);
    // Only OpenGL support is asked for, with one descriptor for both device contexts;
    // RefusesWhatCannotBeDone still expects the two contexts to end up with different formats.
    PixelFormatDescriptor wanted;
    wanted.flags = kPfdSupportOpenGL;
    for (DeviceContext* dc : {window_dc_.get(), page_dc_.get()}) {
      ASSERT_TRUE(SetPixelFormat(*dc, ChoosePixelFormat(*dc, wanted), wanted));
    }
    window_gl_ = CreateGlContext(*window_dc_);
    page_gl_ = CreateGlContext(*page_dc_);
    ASSERT_TRUE(window_gl_ && page_gl_);
  }

  // No context is current before either is deleted, and page_dc_ holds the stock bitmap again
  // before bitmap_ is deleted, so bitmap_ is no longer selected when it goes.
  void TearDown() override {
    MakeGlContextCurrent(nullptr, {});
    DeleteGlContext(window_gl_);
    DeleteGlContext(page_gl_);
    page_dc_->SelectBitmap(StockBitmap());
    DeleteObject(bitmap_);
  }

  // Copies the window's pixels while holding its mutex, so the comparison afterwards reads a copy
  // and holds no lock.
  std::shared_ptr<Surface> WindowPicture() {
    std::lock_guard lock(window_surface_->mutex());
    const Surface& window = *window_surface_->surface();
    auto copy = Surface::Create(window.width(), window.height(), 32);
    for (int y = 0; y < window.height(); ++y) {
      for (int x = 0; x < window.width(); ++x) copy->SetPixelAt(x, y, window.PixelAt(x, y));
    }
    return copy;
  }

  std::shared_ptr<WindowSurface> window_surface_;
  std::unique_ptr<DeviceContext> window_dc_;
  std::shared_ptr<Surface> page_;
  BitmapHandle bitmap_;
  std::unique_ptr<DeviceContext> page_dc_;
  GlContextHandle window_gl_;
  GlContextHandle page_gl_;
};

// TakeGlPicture yields a picture only after a flush or finish that follows drawing, and yields it
// only once.
TEST_F(GlContextTest, APictureGoesToItsSurfaceOnceItIsFlushed) {
  const auto expected = RenderedByMesa(kWidth, kHeight, DrawScene);
  ASSERT_TRUE(MakeGlContextCurrent(page_dc_.get(), page_gl_));
  EXPECT_FALSE(TakeGlPicture(page_gl_).has_value()) << "nothing drawn yet";
  DrawScene();
  EXPECT_FALSE(TakeGlPicture(page_gl_).has_value()) << "drawn but not flushed";
  EXPECT_TRUE(FinishGl());
  const auto delivered = TakeGlPicture(page_gl_);
  ASSERT_TRUE(delivered.has_value());
  // The delivery names the bitmap selected in page_dc_ and covers the whole 48 by 32 page.
  EXPECT_EQ(delivered->bitmap, bitmap_);
  EXPECT_EQ(delivered->area, page_->bounds());
  EXPECT_TRUE(SamePicture(*page_, *expected, "gl_page"));
  EXPECT_FALSE(TakeGlPicture(page_gl_).has_value()) << "taken twice";
  EXPECT_TRUE(FlushGl());
  EXPECT_FALSE(TakeGlPicture(page_gl_).has_value()) << "a flush with nothing drawn";
}

// A window context's delivery carries no bitmap, and the drawing lands only in the window surface;
// page_ and page_gl_ stay untouched.
TEST_F(GlContextTest, TheWindowContextDrawsOnTheWindowSurfaceOnly) {
  const auto expected = RenderedByMesa(kWidth, kHeight, DrawOtherScene);
  ASSERT_TRUE(MakeGlContextCurrent(window_dc_.get(), window_gl_));
  DrawOtherScene();
  EXPECT_TRUE(FlushGl());
  const auto delivered = TakeGlPicture(window_gl_);
  ASSERT_TRUE(delivered.has_value());
  EXPECT_FALSE(delivered->bitmap);
  EXPECT_TRUE(SamePicture(*WindowPicture(), *expected, "gl_window"));
  {
    std::lock_guard lock(window_surface_->mutex());
    // TakeChanged reports the window's changed area, here all of it; page_->bounds() stands for
    // that rectangle only because the two sizes are equal.
    EXPECT_EQ(window_surface_->surface()->TakeChanged(), page_->bounds());
  }
  EXPECT_EQ(page_->PixelAt(0, 0), 0u);
  EXPECT_FALSE(TakeGlPicture(page_gl_).has_value());
}

// Making another context current flushes the one that was current, so page_gl_'s picture is
// waiting without any FinishGl call.
TEST_F(GlContextTest, SwitchingFlushesTheContextThatWasCurrent) {
  const auto expected = RenderedByMesa(kWidth, kHeight, DrawScene);
  ASSERT_TRUE(MakeGlContextCurrent(page_dc_.get(), page_gl_));
  DrawScene();
  ASSERT_TRUE(MakeGlContextCurrent(window_dc_.get(), window_gl_));
  ASSERT_TRUE(TakeGlPicture(page_gl_).has_value());
  EXPECT_TRUE(SamePicture(*page_, *expected, "switched_page"));
  EXPECT_FALSE(TakeGlPicture(window_gl_).has_value());
}

// The picture finished into bitmap_ is never taken; rebinding after selecting other_bitmap must
// neither deliver it nor copy it into the new bitmap.
TEST_F(GlContextTest, APictureNotTakenStaysWithItsBitmap) {
  ASSERT_TRUE(MakeGlContextCurrent(page_dc_.get(), page_gl_));
  DrawScene();
  FinishGl();
  auto other = Surface::Create(kWidth, kHeight, 32);
  const BitmapHandle other_bitmap = CreateBitmap(other);
  page_dc_->SelectBitmap(other_bitmap);
  ASSERT_TRUE(MakeGlContextCurrent(page_dc_.get(), page_gl_));
  EXPECT_FALSE(TakeGlPicture(page_gl_).has_value());
  EXPECT_EQ(other->PixelAt(0, 0), 0u);
  // What is drawn now goes to the bitmap selected at the last binding.
  const auto expected = RenderedByMesa(kWidth, kHeight, DrawOtherScene);
  DrawOtherScene();
  FinishGl();
  const auto delivered = TakeGlPicture(page_gl_);
  ASSERT_TRUE(delivered.has_value());
  EXPECT_EQ(delivered->bitmap, other_bitmap);
  EXPECT_TRUE(SamePicture(*other, *expected, "rebound_page"));
  // bitmap_ goes back into page_dc_ before other_bitmap is deleted, as TearDown expects.
  page_dc_->SelectBitmap(bitmap_);
  DeleteObject(other_bitmap);
}

// Each call here fails on a null or unknown handle, a missing device context, a format mismatch or
// a device context with no pixel format; releasing with nullptr still succeeds.
TEST_F(GlContextTest, RefusesWhatCannotBeDone) {
  EXPECT_FALSE(MakeGlContextCurrent(page_dc_.get(), GlContextHandle{}));
  EXPECT_FALSE(MakeGlContextCurrent(nullptr, page_gl_));
  EXPECT_FALSE(MakeGlContextCurrent(page_dc_.get(), GlContextHandle{999999}));
  // The window context's format is not the memory context's.
  EXPECT_FALSE(MakeGlContextCurrent(page_dc_.get(), window_gl_));
  auto unformatted = DeviceContext::CreateMemory();
  EXPECT_FALSE(MakeGlContextCurrent(unformatted.get(), page_gl_));
  EXPECT_FALSE(TakeGlPicture(GlContextHandle{999999}).has_value());
  EXPECT_FALSE(DeleteGlContext(GlContextHandle{}));
  EXPECT_TRUE(MakeGlContextCurrent(nullptr, {}));
  EXPECT_FALSE(FinishGl()) << "no context of ours is current";
}

// A context current on the main thread refuses every use from the other thread, and its waiting
// picture survives for the main thread to take.
TEST_F(GlContextTest, OnlyTheThreadItIsCurrentOnUsesAContext) {
  ASSERT_TRUE(MakeGlContextCurrent(page_dc_.get(), page_gl_));
  DrawScene();
  FinishGl();
  std::thread([&] {
    EXPECT_FALSE(MakeGlContextCurrent(page_dc_.get(), page_gl_));
    EXPECT_FALSE(TakeGlPicture(page_gl_).has_value());
    EXPECT_FALSE(DeleteGlContext(page_gl_));
    EXPECT_FALSE(FinishGl());
    // Another context may be current there meanwhile.
    EXPECT_TRUE(MakeGlContextCurrent(window_dc_.get(), window_gl_));
    EXPECT_TRUE(MakeGlContextCurrent(nullptr, {}));
  }).join();
  EXPECT_TRUE(TakeGlPicture(page_gl_).has_value());
}

// After the current context is deleted, FinishGl has no context to act on, and the deleted handle
// delivers nothing.
TEST_F(GlContextTest, DeletingTheCurrentContextLeavesNoneCurrent) {
  ASSERT_TRUE(MakeGlContextCurrent(page_dc_.get(), page_gl_));
  EXPECT_TRUE(DeleteGlContext(page_gl_));
  EXPECT_FALSE(FinishGl());
  EXPECT_FALSE(TakeGlPicture(page_gl_).has_value());
}

}  // namespace
}  // namespace tavlo::platform
