// Must not compile: the platform layer knows nothing of the library above it.
#include "tavlo/state.h"
