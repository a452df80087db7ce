#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/windows/backend.h"

// The video subsystem of SDL, shared by every SDL window of the process.
namespace tavlo::platform::sdl {

// A mutex that knows which thread holds it, so that code reached while the process ends from
// inside an SDL call (a display library calling exit) can see that SDL is busy on its own thread
// and leave it alone instead of waiting for itself.
class SdlLock {
 public:
  void lock() {
    mutex_.lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  void unlock() {
    owner_.store(std::thread::id{}, std::memory_order_relaxed);
    mutex_.unlock();
  }
  bool HeldByThisThread() const {
    return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }

 private:
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
};

// Serialises every SDL call of the process: SDL's initialisation and its video layer are not
// safe to enter from two threads at once. Taken before a window surface's mutex, never after.
SdlLock& SdlMutex();

// Initialises the video subsystem on the calling thread with a real video driver (never the
// offscreen or dummy one), so that it fails when no display can be opened. Caller holds
// SdlMutex. Each success is balanced by QuitVideo on the same thread. A failure records SDL's
// reason as the window system's error and is final for the process: the environment that names
// the display does not change, and each try may make a display library complain on standard
// error again. Fails at once, too, once the display has been lost.
bool InitVideo();
void QuitVideo();

// True once the display under SDL's windows has gone away (see x11_display_loss.h). From then on
// no SDL video call is made: on a dead connection some of them would wait for ever.
bool DisplayLost();

// The desktop's size, read once with a short-lived initialisation; 1920 by 1080 when no display
// can be opened, so that a program goes on to create its window and fails there.
ScreenSize DesktopSize();

}  // namespace tavlo::platform::sdl
