// Must not compile: only the SDL window system sees SDL and its own headers.
#include "platform/windows/sdl/sdl_window.h"
