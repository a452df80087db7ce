#pragma once

// What only tests may change about the OpenGL rendering contexts.

#include <string>

namespace tavlo::platform::testing {

// Names the shared library that OsMesa() loads instead of Mesa's. Effective only before the
// process's first use of OpenGL; a name that cannot be loaded makes OpenGL unavailable, as on a
// machine without the renderer.
void UseOsMesaLibraryName(std::string name);

}  // namespace tavlo::platform::testing
