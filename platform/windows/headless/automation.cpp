/*
 * Test hooks for the in-memory window system. Setters and failure switches store into the shared
 * HeadlessSettings atomics, which the headless backend reads or consumes. Queries and posts go
 * through the window table to the newest window. Posted input enters through DeliverInput, like
 * real input. Waits poll every kWaitStep until their deadline.
 */
#include "platform/windows/headless/automation.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/base/messages.h"
#include "platform/windows/headless/headless_backend.h"
#include "platform/windows/window_table.h"

namespace tavlo::platform::headless {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kWaitStep{2};

// Only visible and foreground are read under the record's mutex; the other fields are copied
// before the lock is taken.
WindowInfo InfoOf(WindowRecord& record) {
  WindowInfo info;
  info.handle = record.handle;
  info.title = record.title;
  info.style = record.style;
  info.x = record.x;
  info.y = record.y;
  info.width = record.width;
  info.height = record.height;
  info.client = record.client;
  std::lock_guard lock(record.mutex);
  info.visible = record.visible;
  info.foreground = record.foreground;
  return info;
}

// False when no window exists; otherwise whatever DeliverInput reports for the message it queues
// on that window's thread.
bool PostToNewestWindow(std::uint32_t message, std::uint32_t wparam, std::int32_t lparam,
                        KeyModifiers modifiers) {
  const std::shared_ptr<WindowRecord> record = NewestWindow();
  if (!record) return false;
  Message input;
  input.window = record->handle;
  input.message = message;
  input.wparam = wparam;
  input.lparam = lparam;
  input.modifiers = modifiers;
  return DeliverInput(input);
}

// The key-message lparam: a repeat count of 1, and the context bit when Alt is held.
std::int32_t KeyLparam(KeyModifiers modifiers) {
  constexpr std::int32_t kRepeatOnce = 1;
  constexpr std::int32_t kAltContext = 1 << 29;
  // With Alt held this gives 1 | (1 << 29) = 0x20000001; without Alt it gives 1.
  return modifiers.alt ? (kRepeatOnce | kAltContext) : kRepeatOnce;
}

}  // namespace

void SetScreenSize(std::int32_t width, std::int32_t height) {
  // Negative sizes clamp to 0, so SetScreenSize(-5, 800) gives 0 by 800. Width and height are two
  // separate atomic stores, so a concurrent reader may see one updated before the other.
  Settings().screen_width = std::max(width, 0);
  Settings().screen_height = std::max(height, 0);
}

void SetFrameMetrics(std::int32_t frame_width, std::int32_t frame_height,
                     std::int32_t caption_height) {
  Settings().frame_width = std::max(frame_width, 0);
  Settings().frame_height = std::max(frame_height, 0);
  Settings().caption_height = std::max(caption_height, 0);
}

// Each flag stays set until the backend's matching Take...Failure exchanges it back to false, so
// exactly one later attempt fails.
void FailNextClassRegistration() { Settings().fail_class_registration = true; }
void FailNextWindowCreation() { Settings().fail_window_creation = true; }
void FailNextThreadStart() { Settings().fail_thread_start = true; }

void SetOpenGLAllowed(bool allowed) { Settings().opengl_allowed = allowed; }

std::optional<WindowInfo> CurrentWindow() {
  const std::shared_ptr<WindowRecord> record = NewestWindow();
  if (!record) return std::nullopt;
  return InfoOf(*record);
}

std::optional<WindowInfo> WaitForWindow(std::chrono::milliseconds timeout,
                                        std::optional<std::string> title) {
  const Clock::time_point deadline = Clock::now() + timeout;
  // The windows are scanned at least once before the deadline is checked, so a zero timeout still
  // finds a window that is already visible.
  for (;;) {
    auto windows = AllWindows();
    // The newest window that fits is the one a test means.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      WindowInfo info = InfoOf(**it);
      if (info.visible && (!title || info.title == *title)) return info;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kWaitStep);
  }
}

bool WaitForNoWindow(std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // This only returns true once the window table holds no window at all, whether visible or not.
    if (!NewestWindow()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kWaitStep);
  }
}

bool PostKeyDown(std::uint32_t virtual_key, KeyModifiers modifiers) {
  return PostToNewestWindow(kMsgKeyDown, virtual_key, KeyLparam(modifiers), modifiers);
}

bool PostSysKeyDown(std::uint32_t virtual_key, KeyModifiers modifiers) {
  return PostToNewestWindow(kMsgSysKeyDown, virtual_key, KeyLparam(modifiers), modifiers);
}

bool PostChar(std::uint8_t code, KeyModifiers modifiers) {
  return PostToNewestWindow(kMsgChar, code, KeyLparam(modifiers), modifiers);
}

bool PostClose() { return PostToNewestWindow(kMsgClose, 0, 0, KeyModifiers{}); }

bool PostMouse(std::uint32_t message, std::int32_t x, std::int32_t y, std::uint32_t flags,
               std::int32_t wheel_delta) {
  // Any message number from kMsgMouseMove through kMsgMouseWheel is accepted, so the range check
  // depends on the mouse messages being numbered contiguously.
  if (message < kMsgMouseMove || message > kMsgMouseWheel) return false;
  const std::uint32_t wparam = message == kMsgMouseWheel ? PackWheel(wheel_delta, flags) : flags;
  return PostToNewestWindow(message, wparam, PackMousePosition(x, y), KeyModifiers{});
}

std::shared_ptr<Surface> SnapshotWindowSurface() {
  const std::shared_ptr<WindowRecord> record = NewestWindow();
  if (!record) return nullptr;
  WindowSurface& window_surface = *record->surface;
  // The surface's mutex is held for the whole copy, so a present or a draw cannot change the
  // pixels partway through.
  std::lock_guard lock(window_surface.mutex());
  const Surface* const surface = window_surface.surface();
  // A window whose surface has not been made yet yields null, just as having no window does.
  if (surface == nullptr) return nullptr;
  std::shared_ptr<Surface> copy =
      Surface::Create(surface->width(), surface->height(), 32, 0, RowOrder::kTopDown);
  if (!copy) return nullptr;
  const std::size_t row_bytes = static_cast<std::size_t>(surface->width()) * 4;
  // Each row is copied through Row(y) on both sides, so the copy comes out top-down whatever row
  // order the source surface uses.
  for (int y = 0; y < surface->height(); ++y) std::memcpy(copy->Row(y), surface->Row(y), row_bytes);
  return copy;
}

// The qualified name calls the window system's counter; an unqualified call here would call this
// function itself.
std::uint64_t PresentCount() { return platform::PresentCount(); }

}  // namespace tavlo::platform::headless
