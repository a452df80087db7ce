#include "examples/gl-triangle/triangle_example.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

namespace gl_triangle {

namespace {

// Waits for a key and drops the second code of a key without a character.
void WaitForKey() {
  tavlo::NextKey();
  while (tavlo::KeyWaiting()) tavlo::NextKey();
}

void Say(const char* line) {
  std::puts(line);
  std::fflush(stdout);
}

}  // namespace

void DrawTriangle(float clear_red, float clear_green, float clear_blue, bool pointing_up) {
  const float tip = pointing_up ? 0.8f : -0.8f;
  glClearColor(clear_red, clear_green, clear_blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glShadeModel(GL_SMOOTH);
  glBegin(GL_TRIANGLES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex2f(-0.8f, -tip);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex2f(0.8f, -tip);
  glColor3f(0.0f, 0.0f, 1.0f);
  glVertex2f(0.0f, tip);
  glEnd();
  // The picture reaches the page or the window here.
  glFinish();
}

int RunTriangleExample() {
  std::int16_t driver = tavlo::Driver8Bit;
  std::int16_t mode = tavlo::Mode640x480;
  tavlo::OpenGraphics(driver, mode, kCaption);
  if (!tavlo::GraphicsOpen()) {
    const std::string_view message = tavlo::ResultMessage(tavlo::LastResult());
    std::fprintf(stderr, "gl-triangle: %.*s\n", static_cast<int>(message.size()), message.data());
    return 1;
  }
  if (tavlo::LastResult() == tavlo::ResultNoOpenGL) {
    std::fputs("gl-triangle: OpenGL is not available here\n", stderr);
    tavlo::CloseGraphics();
    return 1;
  }

  // Page 0 stays on show while OpenGL draws on page 1; the page context renders into whichever
  // page is the draw page when it is made current.
  tavlo::SetDrawPage(1);
  tavlo::SetOpenGLMode(false);
  DrawTriangle(0.0f, 0.0f, 168.0f / 255.0f, true);
  tavlo::SetShownPage(1);
  Say("A shaded triangle on page 1, in the palette's colours. Press a key.");
  WaitForKey();

  // Straight on the window: in true colour, until the window is painted from its page again.
  tavlo::SetOpenGLMode(true);
  DrawTriangle(0.0f, 0.0f, 0.0f, false);
  Say("Another one on the window itself, in true colour. Press a key to end.");
  WaitForKey();

  tavlo::CloseGraphics();
  return 0;
}

}  // namespace gl_triangle
