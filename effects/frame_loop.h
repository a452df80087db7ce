#pragma once

// The frame pattern that both programs share: open the window, set the animation up, step it
// until a key waits, close the window.

#include <cstdio>
#include <string_view>

#include "effects/effect.h"

namespace tavlo::effects {

// Opens a 640 by 480 window of 256 palette colours titled `caption`, sets `animation` up, steps
// it until a key waits (leaving the key queued) and closes the window. False, with nothing run,
// when the window could not be opened.
bool RunFrames(std::string_view caption, Effect& animation);

// The same opening and set-up, then exactly `steps` steps, no key check, and the window left
// open for a look at it; the caller closes graphics. False, with nothing run, when the window
// could not be opened.
bool OpenAndStepFrames(std::string_view caption, Effect& animation, long steps);

// The one line a program writes on `errors` when its window `caption` could not be opened, with
// the reason LastResult() gives.
void ReportNoWindow(std::FILE* errors, std::string_view program, std::string_view caption);

}  // namespace tavlo::effects
