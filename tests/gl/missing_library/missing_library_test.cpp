// A process in which Mesa's off-screen renderer cannot be found: this binary does not link it,
// and before anything else it names a library that does not exist in its place.

#include <gtest/gtest.h>

#include "platform/gl/gl_testing.h"
#include "tests/gl/without_opengl.h"

namespace tavlo::testing {
namespace {

const bool kRendererMissing = [] {
  platform::testing::UseOsMesaLibraryName("libTavloNoSuchRenderer.so.8");
  return true;
}();

class MissingRendererTest : public GraphicsTest {};

TEST_F(MissingRendererTest, WindowsOpenWithoutOpenGL) {
  ASSERT_TRUE(kRendererMissing);
  ExpectEverythingButOpenGLWorks();
  // And once more: the failed load is not retried into a different answer.
  ExpectEverythingButOpenGLWorks();
}

}  // namespace
}  // namespace tavlo::testing
