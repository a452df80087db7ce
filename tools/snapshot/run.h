#pragma once

#include <memory>

#include "tools/snapshot/effect_names.h"

namespace tavlo::snapshot {

enum class RunOutcome {
  kShown,     // the window shows the picture to photograph
  kNoWindow,  // the window did not open; LastResult() says why
  kNotShown,  // the window never showed the last frame's page
};

// Opens the window of `effect` and runs `steps` of its steps: those of the show's effect, or
// frames of the figures, which then waits until the window shows the page just flipped to (the
// repaint runs on the window thread). The window stays open; the caller closes graphics.
RunOutcome OpenAndRun(const EffectName& effect, long steps);

// An effect of the show, or the figures, open on its window and run on in stages, with a picture
// taken after each stage. The window stays open; the caller closes graphics.
class Stepper {
 public:
  virtual ~Stepper() = default;
  // Runs `steps` more steps; kShown once the window shows the last of them, as OpenAndRun
  // would after the same number of steps in all.
  virtual RunOutcome Advance(long steps) = 0;
};

// Opens the window of `effect` as its program does and sets it up, with no step run yet. Null
// when the window did not open; LastResult() says why.
std::unique_ptr<Stepper> OpenStepper(const EffectName& effect);

}  // namespace tavlo::snapshot
