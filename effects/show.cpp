/*
 * Runs the seven effects in a fixed order. Each one is made fresh by its factory and handed to the
 * shared frame loop, which opens, steps and closes a window for it. RunShow stops at the first
 * failure after writing one line of report. Otherwise it takes the key that ended each effect
 * before the next window opens.
 */
#include "effects/show.h"

#include <tavlo/keys.h>

#include "effects/effects.h"
#include "effects/frame_loop.h"

namespace tavlo::effects {

const std::array<ShowEntry, 7>& ShowOrder() {
  // Built on the first call; every later call returns the same array.
  static const std::array<ShowEntry, 7> order{{
      {"STELUTE", &MakeStarfield},
      {"ROTOZOOM", &MakeRotozoom},
      {"MODEL", &MakePattern},
      {"TUNEL", &MakeTunnel},
      {"PODEA", &MakeFloor},
      {"PLASMA", &MakePlasma},
      {"SINUS WAVE", &MakeSineWave},
  }};
  return order;
}

FramesEnd RunEffect(const ShowEntry& entry) {
  // The effect lives only for this one run and is destroyed when RunFrames returns.
  const std::unique_ptr<Effect> effect = entry.make();
  return RunFrames(entry.caption, *effect);
}

bool OpenAndStep(const ShowEntry& entry, long steps) {
  const std::unique_ptr<Effect> effect = entry.make();
  return OpenAndStepFrames(entry.caption, *effect, steps);
}

int RunShow(std::FILE* errors) {
  for (const ShowEntry& entry : ShowOrder()) {
    switch (RunEffect(entry)) {
      case FramesEnd::kKeyWaiting:
        break;
      case FramesEnd::kNoWindow:
        ReportNoWindow(errors, "effects", entry.caption);
        return 1;
      case FramesEnd::kWindowLost:
        ReportLostWindow(errors, "effects", entry.caption);
        return 1;
    }
    // Returns at once: graphics is closed, and the codes that ended the effect stay queued until
    // the next window empties the queue.
    NextKey();
  }
  return 0;
}

}  // namespace tavlo::effects
