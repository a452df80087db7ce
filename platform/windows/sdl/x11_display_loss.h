#pragma once

#include <SDL.h>

#include <string>

// The X display under SDL's windows, watched so that losing it (the X server ends, the
// connection breaks) becomes something the window system can report instead of the end of the
// process: Xlib's own handlers for a broken connection print a line and call exit from whichever
// thread noticed, in the middle of an SDL call. The handlers put in their place record the loss
// and return, which libX11 allows from version 1.8 on (its per-display exit handler); with an
// older libX11 Xlib's handlers stay.
namespace tavlo::platform::sdl {

// Makes the display of `window`, when it is an X11 window, one whose loss is recorded instead of
// ending the process. Caller holds SdlMutex.
void WatchDisplayOf(SDL_Window* window);

// The video subsystem has ended and closed its display: a later connection at the same address
// is not SDL's. Caller holds SdlMutex.
void UnwatchDisplay();

// One line on the loss, naming the display; empty before a loss.
std::string LostDisplayReason();

}  // namespace tavlo::platform::sdl
