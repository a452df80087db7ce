#pragma once

// The gl-triangle example: OpenGL on a page of a Tavlo window, then on the window itself.

namespace gl_triangle {

inline constexpr const char* kCaption = "GL TRIANGLE";

// Draws with OpenGL into the current context: a triangle shaded from a red, a green and a blue
// corner on a clear colour (red, green, blue from 0 to 1), pointing up or down, and flushes it
// with glFinish.
void DrawTriangle(float clear_red, float clear_green, float clear_blue, bool pointing_up);

// The whole program: a 640 by 480 window in 256 palette colours; the triangle drawn on page 1
// while page 0 is shown, then page 1 shown; after a key, a second triangle straight on the
// window; after another key the window closes. Returns the exit code: 0, or 1 with a message on
// standard error when no window or no OpenGL.
int RunTriangleExample();

}  // namespace gl_triangle
