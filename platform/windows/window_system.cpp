// Window classes, the life of a window, painting and showing.
#include "platform/windows/window_system.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/messages.h"
#include "platform/windows/backend.h"
#include "platform/windows/window_table.h"

namespace tavlo::platform {
namespace {

// No side of a window exceeds this, as a window manager would refuse larger ones; it keeps the
// client surface of any request within memory.
constexpr std::int64_t kMaxWindowExtent = 8192;

struct ClassRegistry {
  std::mutex mutex;
  std::map<std::string, WindowClass, std::less<>> classes;
};

// Never destroyed: window threads may register and unregister while the process exits.
ClassRegistry& TheRegistry() {
  static ClassRegistry* const registry = new ClassRegistry;
  return *registry;
}

std::optional<WindowClass> FindClass(std::string_view name) {
  ClassRegistry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.classes.find(name);
  if (found == registry.classes.end()) return std::nullopt;
  return found->second;
}

std::int32_t ClampExtent(std::int64_t extent) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(extent, 0, kMaxWindowExtent));
}

std::int32_t ClampCoordinate(std::int64_t coordinate) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(coordinate, std::numeric_limits<std::int32_t>::min() + 1,
                               std::numeric_limits<std::int32_t>::max()));
}

// A window's outer size and the frame around its client area.
struct Geometry {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int64_t border_x = 0;
  std::int64_t border_top = 0;
  std::int32_t client_width = 0;
  std::int32_t client_height = 0;
};

// A size left to the window system is three quarters of the screen; a framed window's client
// area is its size less the frame metrics, a popup window's its whole size.
Geometry PlanGeometry(WindowBackend& backend, std::uint32_t style, std::int32_t width,
                      std::int32_t height) {
  const ScreenSize screen = backend.Screen();
  const FrameMetrics frame = backend.Frame();
  const bool popup = (style & kStylePopup) != 0;
  Geometry geometry;
  const bool default_size = width == kUseDefault || height == kUseDefault;
  geometry.width = ClampExtent(default_size ? std::int64_t{screen.width} * 3 / 4 : width);
  geometry.height = ClampExtent(default_size ? std::int64_t{screen.height} * 3 / 4 : height);
  geometry.border_x = popup ? 0 : frame.frame_width;
  geometry.border_top = popup ? 0 : std::int64_t{frame.frame_height} + frame.caption_height;
  const std::int64_t border_bottom = popup ? 0 : frame.frame_height;
  geometry.client_width = ClampExtent(geometry.width - 2 * geometry.border_x);
  geometry.client_height = ClampExtent(geometry.height - geometry.border_top - border_bottom);
  return geometry;
}

std::string NoMemoryFor(std::int32_t width, std::int32_t height) {
  return "not enough memory for a client area of " + std::to_string(width) + " by " +
         std::to_string(height);
}

bool OwnedByThisThread(const WindowRecord& record) {
  return record.owner == std::this_thread::get_id();
}

// Fills the whole client surface with one colour, as erasing with a solid brush does.
void FillClient(WindowSurface& window_surface, DeviceColor color) {
  std::lock_guard lock(window_surface.mutex());
  Surface* const surface = window_surface.surface();
  if (surface == nullptr) return;
  const std::uint32_t word = PixelWordOf(color);
  std::vector<std::uint32_t> row(static_cast<std::size_t>(surface->width()), word);
  for (int y = 0; y < surface->height(); ++y) {
    std::memcpy(surface->Row(y), row.data(), row.size() * sizeof(word));
  }
  surface->MarkChanged(surface->bounds());
}

// A one-shot signal that a request run on another thread has been done.
class Completion {
 public:
  void Finish() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_signal_.notify_all();
  }
  bool WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return done_signal_.wait_for(lock, timeout, [&] { return done_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_signal_;
  bool done_ = false;
};

// Runs `work` on the window's owning thread inside its message fetch and waits for it. Returns
// early when the window goes away or its thread can no longer take requests, so that a caller
// never waits on a window that will not answer.
void RunOnOwningThread(WindowHandle window, std::function<void()> work) {
  std::shared_ptr<MessageQueue> queue;
  if (const auto record = FindWindow(window)) queue = record->queue;
  if (!queue) return;
  auto done = std::make_shared<Completion>();
  const bool posted = queue->PostRequest([window, work = std::move(work), done] {
    if (FindWindow(window)) work();
    done->Finish();
  });
  if (!posted) return;
  constexpr std::chrono::milliseconds kRecheck{10};
  while (!done->WaitFor(kRecheck)) {
    if (!FindWindow(window)) return;
  }
}

}  // namespace

bool RegisterWindowClass(const WindowClass& window_class) {
  if (window_class.name.empty() || window_class.procedure == nullptr) return false;
  if (ActiveBackend().TakeClassRegistrationFailure()) {
    SetWindowSystemError("the window class could not be registered (a test asked for it)");
    return false;
  }
  ClassRegistry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (registry.classes.emplace(window_class.name, window_class).second) return true;
  SetWindowSystemError("a window class of that name is already registered");
  return false;
}

bool UnregisterWindowClass(std::string_view name) {
  ClassRegistry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.classes.find(name);
  if (found == registry.classes.end()) return false;
  registry.classes.erase(found);
  return true;
}

WindowHandle CreateWindow(std::string_view class_name, std::string_view title, std::uint32_t style,
                          std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  WindowBackend& backend = ActiveBackend();
  const std::optional<WindowClass> window_class = FindClass(class_name);
  if (!window_class) {
    SetWindowSystemError("no window class is registered under the name asked for");
    return 0;
  }

  const ScreenSize screen = backend.Screen();
  const bool popup = (style & kStylePopup) != 0;

  auto record = std::make_shared<WindowRecord>();
  record->handle = NewWindowHandle();
  record->owner = std::this_thread::get_id();
  record->queue = ThisThreadQueue();
  record->procedure = window_class->procedure;
  record->background = window_class->background;
  record->title = std::string(title);
  record->style = style;

  const Geometry geometry = PlanGeometry(backend, style, width, height);
  record->width = geometry.width;
  record->height = geometry.height;
  // A place left to the window system centres the window.
  const bool default_position = x == kUseDefault || y == kUseDefault;
  record->x = default_position ? (screen.width - record->width) / 2 : x;
  record->y = default_position ? (screen.height - record->height) / 2 : y;
  const std::int32_t client_width = geometry.client_width;
  const std::int32_t client_height = geometry.client_height;
  record->client = Rect{0, 0, client_width, client_height};

  try {
    record->surface = std::make_shared<WindowSurface>(client_width, client_height);
  } catch (const std::bad_alloc&) {
    SetWindowSystemError(NoMemoryFor(client_width, client_height));
    return 0;
  }
  if (client_width > 0 && client_height > 0 && record->surface->surface() == nullptr) {
    SetWindowSystemError(NoMemoryFor(client_width, client_height));
    return 0;
  }
  record->device_context = DeviceContext::CreateForWindow(record->surface);
  if (!record->device_context) {
    SetWindowSystemError(NoMemoryFor(client_width, client_height));
    return 0;
  }

  NativeWindowRequest request;
  request.handle = record->handle;
  request.title = record->title;
  request.popup = popup;
  request.default_position = default_position;
  request.client_x = ClampCoordinate(std::int64_t{record->x} + geometry.border_x);
  request.client_y = ClampCoordinate(std::int64_t{record->y} + geometry.border_top);
  request.client_width = client_width;
  request.client_height = client_height;
  record->native = backend.CreateNativeWindow(request);
  if (!record->native) {
    // A backend says why where it can; this covers the one that could not.
    if (WindowSystemError().empty()) SetWindowSystemError("the window system made no window");
    return 0;
  }

  // The window is in the table before its procedure hears of it, so that the procedure can
  // already ask for its client area and device context.
  const WindowHandle handle = record->handle;
  InsertWindow(record);
  // Whatever failed before is no longer what the window system has to say.
  SetWindowSystemError({});
  if (record->procedure(handle, kMsgCreate, 0, 0) == -1) {
    // The procedure never saw a finished creation, so it gets no destruction message.
    RemoveWindow(handle);
    record->native.reset();
    return 0;
  }
  // A procedure may also have destroyed the window while it was being created.
  return record->destroying ? 0 : handle;
}

Rect PlannedClientRect(std::uint32_t style, std::int32_t width, std::int32_t height) {
  const Geometry geometry = PlanGeometry(ActiveBackend(), style, width, height);
  return Rect{0, 0, geometry.client_width, geometry.client_height};
}

bool WindowLost(WindowHandle window) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  return record && record->lost.load();
}

bool DestroyWindow(WindowHandle window) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  if (!record || !OwnedByThisThread(*record) || record->destroying) return false;
  // A procedure that destroys its window again while hearing of the destruction is refused.
  record->destroying = true;
  record->procedure(window, kMsgDestroy, 0, 0);
  RemoveWindow(window);
  record->native.reset();
  return true;
}

std::int32_t DefaultWindowProcedure(WindowHandle window, std::uint32_t message,
                                    std::uint32_t /*wparam*/, std::int32_t /*lparam*/) {
  switch (message) {
    case kMsgEraseBackground: {
      const std::shared_ptr<WindowRecord> record = FindWindow(window);
      if (!record) return 0;
      FillClient(*record->surface, record->background);
      return 1;
    }
    case kMsgPaint:
      // Validates the area, so that an unpainted window does not ask again and again.
      BeginPaint(window);
      EndPaint(window);
      return 0;
    default:
      return 0;
  }
}

Rect ClientRect(WindowHandle window) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  return record ? record->client : Rect{};
}

DeviceContext* WindowDeviceContext(WindowHandle window) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  return record ? record->device_context.get() : nullptr;
}

bool InvalidateWindow(WindowHandle window, bool erase) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  return record && InvalidateRect(window, record->client, erase);
}

bool InvalidateRect(WindowHandle window, const Rect& rect, bool erase) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  if (!record) return false;
  const Rect area = Intersect(rect, record->client);
  // An empty area has nothing to paint.
  if (area.Empty()) return true;
  {
    std::lock_guard lock(record->mutex);
    record->invalid = Union(record->invalid.value_or(Rect{}), area);
    record->erase_pending = record->erase_pending || erase;
    ++record->invalidations;
  }
  record->queue->Wake();
  return true;
}

std::optional<Rect> UpdateRect(WindowHandle window) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  if (!record) return std::nullopt;
  std::lock_guard lock(record->mutex);
  return record->invalid;
}

Rect BeginPaint(WindowHandle window) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  if (!record || !OwnedByThisThread(*record)) return Rect{};
  Rect area;
  bool erase = false;
  {
    // Validated before the erase message, so that an invalidation arriving meanwhile from
    // another thread is kept for the next paint.
    std::lock_guard lock(record->mutex);
    area = record->invalid.value_or(Rect{});
    erase = record->erase_pending;
    record->invalid.reset();
    record->erase_pending = false;
  }
  if (erase) record->procedure(window, kMsgEraseBackground, 0, 0);
  return area;
}

void EndPaint(WindowHandle /*window*/) {
  // Painting draws straight onto the client surface, so there is nothing to hand back.
}

void ShowWindow(WindowHandle window, ShowCommand command) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  if (!record) return;
  if (!OwnedByThisThread(*record)) {
    RunOnOwningThread(window, [window, command] { ShowWindow(window, command); });
    return;
  }
  const bool show = command != ShowCommand::kHide;
  bool was_visible = false;
  {
    std::lock_guard lock(record->mutex);
    was_visible = record->visible;
    record->visible = show;
    if (!show) record->foreground = false;
  }
  if (record->native) record->native->SetVisible(show);
  // A window coming into view has nothing on the screen yet: it is painted from scratch.
  if (show && !was_visible) InvalidateWindow(window, true);
}

void BringToFront(WindowHandle window) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  if (!record) return;
  if (!OwnedByThisThread(*record)) {
    RunOnOwningThread(window, [window] { BringToFront(window); });
    return;
  }
  for (const auto& other : AllWindows()) {
    std::lock_guard lock(other->mutex);
    other->foreground = other->handle == window && other->visible;
  }
  if (record->native) record->native->Raise();
}

void RequestShow(WindowHandle window, ShowCommand command) {
  const std::shared_ptr<WindowRecord> record = FindWindow(window);
  if (!record) return;
  auto show = [window, command] {
    ShowWindow(window, command);
    BringToFront(window);
  };
  if (OwnedByThisThread(*record)) {
    show();
  } else {
    RunOnOwningThread(window, show);
  }
}

}  // namespace tavlo::platform
