// Must not compile: programs see the public headers only.
#include "platform/drawing/surface.h"
