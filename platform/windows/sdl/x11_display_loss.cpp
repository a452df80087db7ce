#include "platform/windows/sdl/x11_display_loss.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "platform/windows/sdl/sdl_video.h"

namespace tavlo::platform::sdl {
namespace {

constinit std::atomic<bool> display_lost{false};

struct LossReason {
  std::mutex mutex;
  std::string text;
};

// Never destroyed: the loss may be noticed while the process exits.
LossReason& TheLossReason() {
  static LossReason* const reason = new LossReason;
  return *reason;
}

#if defined(SDL_VIDEO_DRIVER_X11)

using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, IoErrorExitHandler, void*);

// The two Xlib calls, taken from the libX11 that SDL has already loaded (it may have loaded it
// at run time itself), so that the handlers go on the very connection SDL uses, the library
// needs no link to libX11 of its own, and a libX11 older than 1.8 is seen at run time.
struct XlibCalls {
  SetIoErrorHandler set_handler = nullptr;
  SetIoErrorExitHandler set_exit_handler = nullptr;
};

const XlibCalls& Xlib() {
  static const XlibCalls calls = [] {
    XlibCalls found;
    void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) return found;
    found.set_handler = reinterpret_cast<SetIoErrorHandler>(dlsym(library, "XSetIOErrorHandler"));
    found.set_exit_handler =
        reinterpret_cast<SetIoErrorExitHandler>(dlsym(library, "XSetIOErrorExitHandler"));
    // The handle stays open: SDL keeps the library loaded for the life of the process anyway.
    return found;
  }();
  return calls;
}

constinit std::atomic<Display*> watched_display{nullptr};
constinit std::atomic<IoErrorHandler> previous_handler{nullptr};

void NoteLoss(Display* display) {
  if (display_lost.load()) return;
  const char* const name = DisplayString(display);
  {
    LossReason& reason = TheLossReason();
    std::lock_guard lock(reason.mutex);
    reason.text = std::string("the connection to the X display ") + (name != nullptr ? name : "") +
                  " was lost";
  }
  display_lost.store(true);
}

// Xlib calls this first for a broken connection, with the display unlocked. For SDL's display it
// records the loss and returns; Xlib then calls the display's exit handler below.
int OnIoError(Display* display) {
  if (display == watched_display.load()) {
    NoteLoss(display);
    return 0;
  }
  // A connection of the program's own keeps what it had: its own handler, or Xlib's.
  const IoErrorHandler previous = previous_handler.load();
  return previous != nullptr ? previous(display) : 0;
}

// Returning from here leaves the connection marked broken: every later call on it returns at
// once instead of touching the socket.
void OnIoErrorExit(Display* display, void* /*data*/) { NoteLoss(display); }

#endif

}  // namespace

void WatchDisplayOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  const XlibCalls& xlib = Xlib();
  // Without the exit handler Xlib would call exit after any handler returned; the old way stays.
  if (xlib.set_handler == nullptr || xlib.set_exit_handler == nullptr) return;
  Display* const display = info.info.x11.display;
  // Guarded by SdlMutex, which the caller holds.
  static bool handler_installed = false;
  if (!handler_installed) {
    previous_handler.store(xlib.set_handler(&OnIoError));
    handler_installed = true;
  }
  xlib.set_exit_handler(display, &OnIoErrorExit, nullptr);
  watched_display.store(display);
#else
  (void)window;
#endif
}

void UnwatchDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
  watched_display.store(nullptr);
#endif
}

std::string LostDisplayReason() {
  LossReason& reason = TheLossReason();
  std::lock_guard lock(reason.mutex);
  return reason.text;
}

bool DisplayLost() { return display_lost.load(); }

}  // namespace tavlo::platform::sdl
