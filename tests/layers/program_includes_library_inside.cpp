// Must not compile: programs see the public headers only.
#include "tavlo/state.h"
