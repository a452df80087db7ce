#pragma once

#include "tools/snapshot/arguments.h"
#include "tools/snapshot/outcome.h"

namespace tavlo::snapshot {

// Runs the effect `arguments` names for its steps and writes the PNG of its window, or of the
// page it names, shrunk as it says. Closes graphics.
Outcome WriteStill(const Arguments& arguments);

}  // namespace tavlo::snapshot
