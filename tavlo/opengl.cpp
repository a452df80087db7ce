// OpenGL rendering contexts for the window and the draw page.
//
// The program calls OpenGL itself, on its own thread, with the library's lock not held. The
// contexts render into buffers of their own; a picture reaches the page or the window when the
// program calls glFlush or glFinish, which the library provides in front of the renderer's, and
// when the library itself changes the current context.

#include <mutex>

#include <tavlo/graphics.h>
#include "platform/gl/floating_point.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/pixel_format.h"
#include "platform/windows/window_system.h"
#include "tavlo/opening_steps.h"
#include "tavlo/state.h"

namespace tavlo {

namespace {

using internal::GraphicsState;
using internal::State;
namespace pf = platform;

// What the window's context asks of the window's device context.
pf::PixelFormatDescriptor WindowDescriptor() {
  pf::PixelFormatDescriptor descriptor;
  descriptor.size = pf::kPixelFormatDescriptorSize;
  descriptor.version = 1;
  descriptor.flags = pf::kPfdDrawToWindow | pf::kPfdSupportOpenGL | pf::kPfdDoubleBuffer;
  descriptor.pixel_type = pf::kPfdTypeRgba;
  descriptor.color_bits = 24;
  descriptor.depth_bits = 32;
  descriptor.layer_type = pf::kPfdMainPlane;
  return descriptor;
}

pf::GlContextHandle MakeContext(pf::DeviceContext* dc, const pf::PixelFormatDescriptor& wanted) {
  if (dc == nullptr) return {};
  const int format = pf::ChoosePixelFormat(*dc, wanted);
  pf::SetPixelFormat(*dc, format, wanted);
  return pf::CreateGlContext(*dc);
}

}  // namespace

void SetOpenGLMode(bool direct) {
  GraphicsState& state = State();
  // The contexts went with the last window; the flag that says they exist did not.
  if (!state.open.load(std::memory_order_acquire)) {
    state.result = ResultNotOpen;
    return;
  }
  if (!state.opengl_available) {
    state.result = ResultNoOpenGL;
    return;
  }
  state.opengl_direct = direct;

  std::lock_guard lock(state.lock);
  const internal::ViewportSettings saved = state.viewport;
  SetViewportRect(0, 0, static_cast<std::int16_t>(state.last_column),
                  static_cast<std::int16_t>(state.last_row), false);
  // A picture not yet taken belongs where its context rendered until now.
  internal::TakeOpenGLOutput();
  if (direct) {
    pf::MakeGlContextCurrent(state.window_dc, state.window_gl);
  } else {
    pf::MakeGlContextCurrent(state.page_dc.get(), state.page_gl);
  }
  // Switching flushes the context that was current.
  internal::TakeOpenGLOutput();
  SetViewportRect(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

namespace internal {

void SetUpOpenGL() {
  GraphicsState& state = State();
  pf::PixelFormatDescriptor descriptor = WindowDescriptor();
  // Making a context may leave exception flags set; nothing else of the settings may change.
  const pf::FloatingPointSettings settings = pf::SaveFloatingPointSettings();
  {
    // Painting uses the window DC and borrows the page DC on the window thread.
    std::lock_guard lock(state.lock);
    state.window_gl = MakeContext(state.window_dc, descriptor);
    descriptor.color_bits = state.color_depth;
    descriptor.flags = pf::kPfdDrawToBitmap | pf::kPfdSupportGdi | pf::kPfdSupportOpenGL;
    state.page_gl = MakeContext(state.page_dc.get(), descriptor);
  }
  pf::RestoreFloatingPointSettings(settings);

  if (state.window_gl && state.page_gl) {
    state.opengl_available = true;
    SetOpenGLMode(false);
  } else {
    // A context that was made stays until closing deletes it.
    state.opengl_available = false;
    state.opengl_direct = false;
    state.result = ResultNoOpenGL;
  }
}

void ReleaseOpenGL() {
  GraphicsState& state = State();
  std::lock_guard lock(state.lock);
  pf::MakeGlContextCurrent(nullptr, {});
  pf::DeleteGlContext(state.window_gl);
  pf::DeleteGlContext(state.page_gl);
  state.window_gl = {};
  state.page_gl = {};
}

void TakeOpenGLOutput() {
  GraphicsState& state = State();
  std::lock_guard lock(state.lock);
  if (!state.window_gl && !state.page_gl) return;
  pf::TakeGlPicture(state.window_gl);
  const std::optional<pf::GlDelivery> page = pf::TakeGlPicture(state.page_gl);
  // The window shows the shown page by painting it.
  if (page && state.open.load(std::memory_order_acquire) &&
      page->bitmap == state.pages[state.shown_page.load()]) {
    pf::InvalidateWindow(state.window, false);
  }
}

}  // namespace internal

}  // namespace tavlo

// The program's glFlush and glFinish: the renderer's, then the picture onto the page or window.
// Defined with C names so that a program linked with the renderer calls these; the library
// calls the renderer's own through its loaded library.
extern "C" __attribute__((visibility("default"))) void glFlush() {
  if (tavlo::platform::FlushGl()) tavlo::internal::TakeOpenGLOutput();
}

extern "C" __attribute__((visibility("default"))) void glFinish() {
  if (tavlo::platform::FinishGl()) tavlo::internal::TakeOpenGLOutput();
}
