#pragma once

// OpenGL rendering contexts on Mesa's off-screen renderer.
//
// A context renders into a buffer of its own, never straight into a bitmap or a window surface:
// the renderer writes that buffer on the thread that calls glFlush or glFinish, without any lock
// of its caller's, while other threads may be reading the surfaces. TakeGlPicture then puts the
// picture onto the surface, on that same thread and under the lock that guards the surface.

#include <optional>

#include "platform/base/geometry.h"
#include "platform/drawing/device_context.h"
#include "platform/objects/objects.h"

namespace tavlo::platform {

using GlContextHandle = Handle<struct GlContextTag>;

// A context for device contexts of `dc`'s pixel format; no context when OpenGL is unavailable,
// `dc` has no pixel format, or the renderer refuses.
GlContextHandle CreateGlContext(const DeviceContext& dc);

// Makes `context` current on the calling thread, rendering into what `dc` draws on now: its
// selected bitmap, or its window's surface. A picture of the context that has not been taken is
// dropped when the context is bound to another surface. With no dc and no context, makes the
// thread's context not current. False, changing nothing, when the context is unknown, current
// on another thread, of another pixel format than `dc`, or `dc` draws on nothing.
bool MakeGlContextCurrent(DeviceContext* dc, GlContextHandle context);

// Deletes a context, first making it not current when it is current on the calling thread. False
// for an unknown context or one current on another thread.
bool DeleteGlContext(GlContextHandle context);

// Where TakeGlPicture put a picture: the bitmap (none for a window's surface) and the area.
struct GlDelivery {
  BitmapHandle bitmap;
  Rect area;
};

// Puts what the renderer has written for `context` since the last take onto the surface the
// context renders into; nothing when it has written nothing. The renderer writes at glFlush and
// glFinish after drawing, and when the context stops being current. Runs only on the thread on
// which the context is current, or was last current; the caller holds the lock that guards a
// bitmap, and a window's surface is locked and marked changed here.
std::optional<GlDelivery> TakeGlPicture(GlContextHandle context);

// The renderer's glFlush and glFinish for the calling thread's current context. True when that
// context is one made by CreateGlContext.
bool FlushGl();
bool FinishGl();

}  // namespace tavlo::platform
