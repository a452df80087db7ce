#pragma once

// Start and end of a program that links the library. Internal.

namespace tavlo::internal {

// Runs InitGraphicsLibrary and then the keyboard unit's start-up, in that order and exactly once
// per process, whoever asks first: the library's own start-up object, or a program that opens a
// window from a static constructor of its own, which may run before any start-up object of the
// library has been constructed.
void EnsureGraphicsLibraryInitialised();

// Empties both hook slots, clears the open flag and palette mode, sets the driver to -1 and
// reads the screen size.
void InitGraphicsLibrary();
// Closes a window that is still open, waiting a bounded time for its thread, and releases the
// colour table. Leaves the window alone when the process ends from the window thread itself.
void FinalizeGraphicsLibrary();

}  // namespace tavlo::internal
