// Saving and restoring the floating-point control settings around work done by other libraries.
#include "platform/gl/floating_point.h"

namespace tavlo::platform {

#if defined(__x86_64__)

namespace {
// The six sticky exception flags of MXCSR, below its masks and rounding bits.
constexpr std::uint32_t kSseExceptionFlags = 0x3F;
}  // namespace

// <cfenv> restores the rounding mode and the masks but not x87 precision control, which
// extended-precision arithmetic depends on: the control words are read and written whole.
FloatingPointSettings SaveFloatingPointSettings() {
  FloatingPointSettings settings;
  asm volatile("fnstcw %0" : "=m"(settings.x87_control));
  std::uint32_t mxcsr = 0;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  settings.sse_control = mxcsr & ~kSseExceptionFlags;
  return settings;
}

void RestoreFloatingPointSettings(const FloatingPointSettings& saved) {
  // Flags first: loading a control word that unmasks an exception whose flag is still set would
  // raise it.
  asm volatile("fnclex");
  asm volatile("fldcw %0" : : "m"(saved.x87_control));
  std::uint32_t mxcsr = saved.sse_control;
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

#else

FloatingPointSettings SaveFloatingPointSettings() {
  FloatingPointSettings settings;
  std::fegetenv(&settings.environment);
  return settings;
}

void RestoreFloatingPointSettings(const FloatingPointSettings& saved) {
  std::fesetenv(&saved.environment);
  std::feclearexcept(FE_ALL_EXCEPT);
}

#endif

}  // namespace tavlo::platform
