#pragma once

// Whether the graphics window is still there for the one who waits on it. Internal.

namespace tavlo::internal {

// True while a key can still reach the key queue: a window is open and its display still serves
// it. Safe from any thread.
bool KeysCanArrive();

// True on the window thread of the current or last window.
bool OnWindowThread();

// CloseGraphics for the end of the program: waits a bounded time for the window thread, so that
// a window thread stuck in the display's library cannot keep the process from ending. Does
// nothing on the window thread itself, which cannot wait for its own end. True when the window
// thread has ended.
bool CloseForProgramEnd();

}  // namespace tavlo::internal
