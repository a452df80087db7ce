#include "tools/snapshot/run.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>

#include "effects/effect.h"
#include "effects/show.h"
#include "figures/animation.h"
#include "figures/program.h"
#include "testing/inspect.h"

namespace tavlo::snapshot {
namespace {

constexpr std::chrono::seconds kRepaintPatience{5};

// The show's own entry, so that the snapshot opens the window with the effect's caption and runs
// the same set-up and steps.
const effects::ShowEntry* ShowEntryFor(std::string_view caption) {
  for (const effects::ShowEntry& entry : effects::ShowOrder()) {
    if (entry.caption == caption) return &entry;
  }
  return nullptr;
}

// True when every pixel of the window is the colour of the same pixel of an 8-bit `page`.
bool WindowShows(const inspect::IndexedPicture& page) {
  const inspect::RgbPicture window = inspect::WindowPicture();
  if (page.bits_per_pixel != 8 || window.width != page.width || window.height != page.height) {
    return false;
  }
  for (std::size_t i = 0; i < window.pixels.size(); ++i) {
    if (window.pixels[i] != page.palette[page.rows[i]]) return false;
  }
  return true;
}

bool WaitUntilWindowShows(int page) {
  const inspect::IndexedPicture picture = inspect::PagePicture(page);
  const auto deadline = std::chrono::steady_clock::now() + kRepaintPatience;
  while (!WindowShows(picture)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Opens the window as the show and the figures program open theirs: driver 3, 640 by 480, the
// caption. Their own openings run set-up and steps in one go (OpenAndStep, OpenAndDraw), with no
// way to take a picture in between. Opening can end with a warning and a usable window; only a
// window that is not there counts as failure.
bool OpenAsThePrograms(std::string_view caption) {
  std::int16_t driver = Driver8Bit;
  std::int16_t mode = Mode640x480;
  OpenGraphics(driver, mode, caption);
  return GraphicsOpen();
}

class EffectStepper final : public Stepper {
 public:
  explicit EffectStepper(std::unique_ptr<effects::Effect> effect) : effect_(std::move(effect)) {}

  // Effects draw straight onto the shown page and the window together: nothing to wait for.
  RunOutcome Advance(long steps) override {
    for (long i = 0; i < steps; ++i) effect_->Step();
    return RunOutcome::kShown;
  }

 private:
  std::unique_ptr<effects::Effect> effect_;
};

class FiguresStepper final : public Stepper {
 public:
  // No pause between frames: the pictures are wanted as fast as they come.
  FiguresStepper() : animation_(0) { animation_.SetUp(); }

  RunOutcome Advance(long steps) override {
    for (long i = 0; i < steps; ++i) animation_.Step();
    return WaitUntilWindowShows(animation_.shown_page()) ? RunOutcome::kShown
                                                         : RunOutcome::kNotShown;
  }

 private:
  figures::Animation animation_;
};

}  // namespace

RunOutcome OpenAndRun(const EffectName& effect, long steps) {
  switch (effect.program) {
    case Program::kEffectsShow: {
      // Effects draw straight onto the shown page and the window together: nothing to wait for.
      const effects::ShowEntry* entry = ShowEntryFor(effect.caption);
      if (entry == nullptr || !effects::OpenAndStep(*entry, steps)) return RunOutcome::kNoWindow;
      return RunOutcome::kShown;
    }
    case Program::kFigures: {
      const std::optional<std::uint16_t> shown = figures::OpenAndDraw(steps);
      if (!shown) return RunOutcome::kNoWindow;
      return WaitUntilWindowShows(*shown) ? RunOutcome::kShown : RunOutcome::kNotShown;
    }
  }
  return RunOutcome::kNoWindow;
}

std::unique_ptr<Stepper> OpenStepper(const EffectName& effect) {
  switch (effect.program) {
    case Program::kEffectsShow: {
      const effects::ShowEntry* entry = ShowEntryFor(effect.caption);
      if (entry == nullptr || !OpenAsThePrograms(effect.caption)) return nullptr;
      std::unique_ptr<effects::Effect> made = entry->make();
      made->SetUp();
      return std::make_unique<EffectStepper>(std::move(made));
    }
    case Program::kFigures:
      if (!OpenAsThePrograms(figures::kCaption)) return nullptr;
      return std::make_unique<FiguresStepper>();
  }
  return nullptr;
}

}  // namespace tavlo::snapshot
