#include "effects/frame_loop.h"

#include <cstdint>
#include <string>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

namespace tavlo::effects {
namespace {

// Set before every opening and passed by reference; with a driver other than 0 opening writes
// nothing back.
std::int16_t driver_variable = 0;
std::int16_t mode_variable = 0;

// Opens the window and sets the animation up; false when there is no window. Opening can end
// with a warning such as ResultNoOpenGL and a usable window; only a missing window counts.
bool OpenAndSetUp(std::string_view caption, Effect& animation) {
  driver_variable = Driver8Bit;
  mode_variable = Mode640x480;
  OpenGraphics(driver_variable, mode_variable, caption);
  if (!GraphicsOpen()) return false;
  animation.SetUp();
  return true;
}

}  // namespace

FramesEnd RunFrames(std::string_view caption, Effect& animation) {
  if (!OpenAndSetUp(caption, animation)) return FramesEnd::kNoWindow;
  do {
    animation.Step();
  } while (!KeyWaiting());
  CloseGraphics();
  // The close request that ended the loop came from the window system, not from a person.
  return LastResult() == ResultNoWindow ? FramesEnd::kWindowLost : FramesEnd::kKeyWaiting;
}

bool OpenAndStepFrames(std::string_view caption, Effect& animation, long steps) {
  if (!OpenAndSetUp(caption, animation)) return false;
  for (long i = 0; i < steps; ++i) animation.Step();
  return true;
}

void ReportNoWindow(std::FILE* errors, std::string_view program, std::string_view caption) {
  const std::string_view why = ResultMessage(LastResult());
  // Only a window the window system would not make has a reason of its own to add.
  const std::string platform_reason = LastResult() == ResultNoWindow ? WindowSystemError() : "";
  const std::string_view separator = platform_reason.empty() ? "" : ": ";
  std::fprintf(errors, "%.*s: cannot open the %.*s window: %.*s%.*s%s\n",
               static_cast<int>(program.size()), program.data(), static_cast<int>(caption.size()),
               caption.data(), static_cast<int>(why.size()), why.data(),
               static_cast<int>(separator.size()), separator.data(), platform_reason.c_str());
}

void ReportLostWindow(std::FILE* errors, std::string_view program, std::string_view caption) {
  std::string why = WindowSystemError();
  if (why.empty()) why = "the display went away";
  std::fprintf(errors, "%.*s: lost the %.*s window: %s\n", static_cast<int>(program.size()),
               program.data(), static_cast<int>(caption.size()), caption.data(), why.c_str());
}

}  // namespace tavlo::effects
