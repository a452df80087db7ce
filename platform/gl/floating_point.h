#pragma once

// The calling thread's floating-point control settings: rounding, precision and exception masks.

#include <cfenv>
#include <cstdint>

namespace tavlo::platform {

struct FloatingPointSettings {
#if defined(__x86_64__)
  std::uint16_t x87_control = 0;
  std::uint32_t sse_control = 0;  // MXCSR without its exception flags
#else
  std::fenv_t environment{};
#endif
};

// The settings now in force on the calling thread.
FloatingPointSettings SaveFloatingPointSettings();
// Clears the sticky exception flags, then puts `saved` back in force on the calling thread.
void RestoreFloatingPointSettings(const FloatingPointSettings& saved);

}  // namespace tavlo::platform
