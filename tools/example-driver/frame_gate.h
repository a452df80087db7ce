#pragma once

// The moments at which a driven example has drawn everything it means to show: its calls of
// KeyWaiting (the end of a frame) and of NextKey (a wait for a key). The link sends the
// example's calls of both through here first. The driver can stop the example at one of them,
// look at its window while nothing changes, and let it go on. The example starts held: it stops
// at its first boundary until the driver lets it go on.

#include <chrono>

namespace tavlo::driver {

// Stops the program at its next frame boundary and returns true once it waits there (at once
// when it already does). False when it does not get there within `patience`.
bool Hold(std::chrono::milliseconds patience);
// Lets a stopped program run `frames` frames (1 or more) and stops it again. False when it was
// not stopped, or does not get there within `patience`.
bool Step(int frames, std::chrono::milliseconds patience);
// Lets the program run freely.
void Release();

}  // namespace tavlo::driver
