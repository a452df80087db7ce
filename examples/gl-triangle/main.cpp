// gl-triangle: a shaded triangle drawn with OpenGL on a page of a Tavlo window, then on the
// window itself. Build it with Tavlo and Mesa's off-screen renderer, Tavlo first:
//   c++ -std=c++20 ... -ltavlo $(pkg-config --libs osmesa)
#include "examples/gl-triangle/triangle_example.h"

int main() { return gl_triangle::RunTriangleExample(); }
