#pragma once

#include <memory>
#include <mutex>

#include "platform/drawing/surface.h"

namespace tavlo::platform {

// The 32-bit client area of a window as the person sees it: what the window's own thread paints
// into it and presents. Any thread may read it (a snapshot). The mutex guards its pixels and its
// change record, and is never held while another lock is taken.
class WindowSurface {
 public:
  WindowSurface(int width, int height)
      : surface_(Surface::Create(width, height, 32, 0, RowOrder::kTopDown)) {}

  std::mutex& mutex() { return mutex_; }
  // Null when the client area is empty.
  Surface* surface() { return surface_.get(); }
  const Surface* surface() const { return surface_.get(); }

 private:
  std::mutex mutex_;
  std::shared_ptr<Surface> surface_;
};

}  // namespace tavlo::platform
