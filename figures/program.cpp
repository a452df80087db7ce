/*
 * Runs the figures' Animation through the paced frame loop, turning how it ended into an exit
 * status and a message, or for a fixed number of unpaced frames.
 */
#include "figures/program.h"

#include "effects/frame_loop.h"
#include "figures/animation.h"

namespace tavlo::figures {

int RunFigures(std::FILE* errors) {
  Animation animation(kFramePauseMs);
  switch (effects::RunFrames(kCaption, animation)) {
    case effects::FramesEnd::kKeyWaiting:
      return 0;
    case effects::FramesEnd::kNoWindow:
      effects::ReportNoWindow(errors, "figures", kCaption);
      return 1;
    case effects::FramesEnd::kWindowLost:
      effects::ReportLostWindow(errors, "figures", kCaption);
      return 1;
  }
  // Reached when the result is none of the three cases.
  return 1;
}

std::optional<std::uint16_t> OpenAndDraw(long frames) {
  Animation animation(0);
  if (!effects::OpenAndStepFrames(kCaption, animation, frames)) return std::nullopt;
  return animation.shown_page();
}

}  // namespace tavlo::figures
