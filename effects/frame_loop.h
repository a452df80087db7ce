#pragma once

// The frame pattern that both programs share: open the window, set the animation up, step it
// until a key waits, close the window.

#include <cstdio>
#include <string_view>

#include "effects/effect.h"

namespace tavlo::effects {

// How a run of frames ended.
enum class FramesEnd {
  kKeyWaiting,  // a key ended the animation; it is still queued
  kNoWindow,    // the window could not be opened, and nothing ran
  kWindowLost,  // the display went away under the window, which its close request ended
};

// Opens a 640 by 480 window of 256 palette colours titled `caption`, sets `animation` up, steps
// it until a key waits (leaving the key queued) and closes the window.
FramesEnd RunFrames(std::string_view caption, Effect& animation);

// The same opening and set-up, then exactly `steps` steps, no key check, and the window left
// open for a look at it; the caller closes graphics. False, with nothing run, when the window
// could not be opened.
bool OpenAndStepFrames(std::string_view caption, Effect& animation, long steps);

// The one line a program writes on `errors` when its window `caption` could not be opened, with
// the reasons LastResult() and the window system give.
void ReportNoWindow(std::FILE* errors, std::string_view program, std::string_view caption);
// The one line a program writes on `errors` when the display went away under its window
// `caption`, with the window system's reason.
void ReportLostWindow(std::FILE* errors, std::string_view program, std::string_view caption);

}  // namespace tavlo::effects
