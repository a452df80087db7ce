// tavlo-snapshot EFFECT STEPS OUT.png, or EFFECT STEPS OUT.gif --frames K [--every M] [--delay
// CS], with [--page N] [--seed S] [--shrink F]: runs an effect of the show, or frames of the
// figures, on the in-memory window system and writes what its window shows (or one of its pages)
// as a PNG, or as an animated GIF of frames taken every M steps. Exit status 0 when written, 1
// when the window or the file failed, 2 for a wrong command line.

#include <cstdio>
#include <span>

#include <tavlo/graphics.h>

#include "effects/random.h"
#include "testing/inspect.h"
#include "tools/snapshot/animation.h"
#include "tools/snapshot/arguments.h"
#include "tools/snapshot/outcome.h"
#include "tools/snapshot/still.h"

int main(int argc, char** argv) {
  const char* const* const first = argv + (argc > 0 ? 1 : 0);
  const std::span<const char* const> words(first,
                                           static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  const auto arguments = tavlo::snapshot::ParseArguments(words);
  if (!arguments) {
    std::fprintf(stderr, "%s\n", tavlo::snapshot::UsageLine().c_str());
    return 2;
  }
  // Fixed or not, the seed is taken once per set-up: an animation's frames come from one run.
  tavlo::effects::FixSeed(arguments->seed);
  const tavlo::snapshot::Outcome outcome = arguments->format == tavlo::snapshot::Format::kGif
                                               ? tavlo::snapshot::RecordAnimation(*arguments)
                                               : tavlo::snapshot::WriteStill(*arguments);
  switch (outcome) {
    case tavlo::snapshot::Outcome::kWritten:
      return 0;
    case tavlo::snapshot::Outcome::kNoWindow:
      std::fprintf(stderr, "tavlo-snapshot: the graphics window did not open (result %d)\n",
                   tavlo::LastResult());
      return 1;
    case tavlo::snapshot::Outcome::kNotShown:
      std::fprintf(stderr, "tavlo-snapshot: the window never showed the frame just drawn\n");
      return 1;
    case tavlo::snapshot::Outcome::kNotWritten:
      std::fprintf(stderr, "tavlo-snapshot: cannot write %s\n", arguments->out.c_str());
      return 1;
  }
  return 1;
}
