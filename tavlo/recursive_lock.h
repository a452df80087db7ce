#pragma once

// The library's lock: recursive, and cheap for the thread that takes it most. Internal.

#include "platform/drawing/biased_lock.h"

namespace tavlo::internal {

// A recursive lock for one busy thread and one occasional one. The program's thread takes it
// around every primitive (64,000 boxes a frame); the window thread only to paint. The platform's
// biased lock is all of it: the busy thread takes and releases it, and re-enters it, without an
// atomic read-modify-write; on a 3 by 3 box that was most of the cost.
using RecursiveLock = platform::BiasedLock;

}  // namespace tavlo::internal
