#include "tools/snapshot/run.h"

#include <memory>
#include <utility>

#include "effects/effect.h"
#include "effects/frame_loop.h"
#include "effects/show.h"
#include "figures/animation.h"
#include "figures/program.h"
#include "testing/inspect.h"

namespace tavlo::snapshot {
namespace {

// The animation a program runs under its caption: the show's effect of that name, or the
// figures without their pause between frames (the pictures are wanted as fast as they come).
std::unique_ptr<effects::Effect> Make(const EffectName& effect) {
  switch (effect.program) {
    case Program::kEffectsShow:
      for (const effects::ShowEntry& entry : effects::ShowOrder()) {
        if (entry.caption == effect.caption) return entry.make();
      }
      return nullptr;
    case Program::kFigures:
      return std::make_unique<figures::Animation>(0);
  }
  return nullptr;
}

// The window thread paints the shown page at the display's pace: the picture is taken once it
// has caught up with the last step.
RunOutcome WhenShown() {
  return inspect::WaitForWindowToCatchUp() ? RunOutcome::kShown : RunOutcome::kNotShown;
}

class AnimationStepper final : public Stepper {
 public:
  explicit AnimationStepper(std::unique_ptr<effects::Effect> animation)
      : animation_(std::move(animation)) {}

  RunOutcome Advance(long steps) override {
    for (long i = 0; i < steps; ++i) animation_->Step();
    return WhenShown();
  }

 private:
  std::unique_ptr<effects::Effect> animation_;
};

}  // namespace

RunOutcome OpenAndRun(const EffectName& effect, long steps) {
  const std::unique_ptr<effects::Effect> animation = Make(effect);
  if (!animation || !effects::OpenAndStepFrames(effect.caption, *animation, steps)) {
    return RunOutcome::kNoWindow;
  }
  return WhenShown();
}

std::unique_ptr<Stepper> OpenStepper(const EffectName& effect) {
  std::unique_ptr<effects::Effect> animation = Make(effect);
  if (!animation || !effects::OpenAndStepFrames(effect.caption, *animation, 0)) return nullptr;
  return std::make_unique<AnimationStepper>(std::move(animation));
}

}  // namespace tavlo::snapshot
