// What the OpenGL set-up must leave as it found it: the floating-point settings of the opening
// thread, and the process's threads, descriptors and memory over many windows.

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include <tavlo/graphics.h>
#include "tests/support/graphics_fixture.h"

namespace tavlo::testing {
namespace {

#if defined(__x86_64__)

struct FloatingPointState {
  std::uint16_t x87_control = 0;
  std::uint16_t x87_status = 0;
  std::uint32_t mxcsr = 0;
};

FloatingPointState ReadFloatingPoint() {
  FloatingPointState state;
  asm volatile("fnstcw %0" : "=m"(state.x87_control));
  asm volatile("fnstsw %0" : "=m"(state.x87_status));
  asm volatile("stmxcsr %0" : "=m"(state.mxcsr));
  return state;
}

void WriteControls(std::uint16_t x87_control, std::uint32_t mxcsr) {
  asm volatile("fnclex");
  asm volatile("fldcw %0" : : "m"(x87_control));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

constexpr std::uint32_t kSseExceptionFlags = 0x3F;
// The divide-by-zero flag has the same place in the x87 status word and in MXCSR.
constexpr std::uint32_t kDivideByZero = 0x04;

class FloatingPointTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    saved_ = ReadFloatingPoint();
  }
  void TearDown() override {
    WriteControls(saved_.x87_control, saved_.mxcsr & ~kSseExceptionFlags);
    GraphicsTest::TearDown();
  }
  FloatingPointState saved_;
};

TEST_F(FloatingPointTest, OpeningKeepsTheControlsAndClearsTheFlags) {
  // 53-bit x87 precision, rounding up on both units, all exceptions masked; and a sticky flag
  // raised by a division by zero.
  const std::uint16_t x87_control = (saved_.x87_control & ~0x0F00) | 0x0200 | 0x0800;
  const std::uint32_t mxcsr = (saved_.mxcsr & ~(0x6000u | kSseExceptionFlags)) | 0x4000u;
  WriteControls(x87_control, mxcsr);
  volatile double zero = 0.0;
  volatile double infinite = 1.0 / zero;
  volatile long double extended_zero = 0.0L;
  volatile long double extended_infinite = 1.0L / extended_zero;
  (void)infinite;
  (void)extended_infinite;
  ASSERT_NE(ReadFloatingPoint().mxcsr & kDivideByZero, 0u);
  ASSERT_NE(ReadFloatingPoint().x87_status & kDivideByZero, 0u);

  std::int16_t driver = Driver8Bit;
  std::int16_t mode = Mode320x200;
  OpenGraphics(driver, mode, "FLOATS");
  const FloatingPointState after = ReadFloatingPoint();
  ASSERT_TRUE(GraphicsOpen());
  ASSERT_EQ(LastResult(), ResultOk) << "no OpenGL set up";
  EXPECT_EQ(after.x87_control, x87_control);
  EXPECT_EQ(after.mxcsr & ~kSseExceptionFlags, mxcsr);
  // The set-up clears the flags; arithmetic after it may raise others (inexact results), but
  // nothing divides by zero.
  EXPECT_EQ(after.mxcsr & kDivideByZero, 0u);
  EXPECT_EQ(after.x87_status & kDivideByZero, 0u);
}

#endif

int CountEntries(const char* directory) {
  int count = 0;
  if (DIR* dir = opendir(directory)) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
  }
  return count;
}

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class LifetimeTest : public GraphicsTest {};

// One window with OpenGL used on its page and on the window.
void OpenDrawClose() {
  std::int16_t driver = Driver8Bit;
  std::int16_t mode = Mode320x200;
  OpenGraphics(driver, mode, "CYCLE");
  ASSERT_EQ(LastResult(), ResultOk);
  glClearColor(0.5f, 0.25f, 0.75f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  SetOpenGLMode(true);
  glClear(GL_COLOR_BUFFER_BIT);
  glFlush();
  CloseGraphics();
  ASSERT_EQ(LastResult(), ResultOk);
}

TEST_F(LifetimeTest, TwoHundredWindowsLeaveNothingBehind) {
  // The renderer's threads (rasterisers, a compute pool, a cache writer) belong to its one
  // shared screen, made with the first context of the process and kept until it ends; they are
  // counted in from the first window on.
  OpenDrawClose();
  OpenDrawClose();
  const int threads = CountEntries("/proc/self/task");
  const int descriptors = CountEntries("/proc/self/fd");
  [[maybe_unused]] const long resident = ResidentKilobytes();
  for (int i = 0; i < 200; ++i) {
    OpenDrawClose();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(CountEntries("/proc/self/task"), threads);
  EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // Allocators keep some freed memory; a leak of a context or a buffer a window (two contexts,
  // two 256 KB buffers) would add 100 MB and more.
  EXPECT_LT(ResidentKilobytes() - resident, 16 * 1024L);
#endif
}

}  // namespace
}  // namespace tavlo::testing
