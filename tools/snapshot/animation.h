#pragma once

#include "tools/snapshot/arguments.h"
#include "tools/snapshot/outcome.h"

namespace tavlo::snapshot {

// Runs the effect `arguments` names and writes the animated GIF of its window, or of the page it
// names: a frame after its steps and after every `every` steps more, shrunk as it says. Closes
// graphics. The window's frames share one palette when they hold at most 256 colours in all
// (the palette drivers' windows show only their palette's); otherwise each frame has its own.
Outcome RecordAnimation(const Arguments& arguments);

}  // namespace tavlo::snapshot
