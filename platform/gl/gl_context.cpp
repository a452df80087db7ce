// Rendering contexts: the renderer's contexts, the buffers they render into, and the surfaces
// their pictures go to.
#include "platform/gl/gl_context.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/drawing/window_surface.h"
#include "platform/gl/osmesa_library.h"
#include "platform/gl/picture_delivery.h"
#include "platform/gl/render_buffer.h"

namespace tavlo::platform {
namespace {

// The deepest depth buffer the renderer gives; asking for 32 bits gives the same 24.
constexpr int kDepthBits = 24;
// The renderer's largest texture side.
constexpr int kMaxExtent = 16384;

struct ContextRecord {
  osmesa_context* osmesa = nullptr;
  int format = 0;
  // The thread on which the context is current (none: nowhere), and the last one it was.
  std::thread::id current_on;
  std::thread::id last_thread;
  // What it renders into and where the picture goes: a bitmap or a window surface.
  std::unique_ptr<RenderBuffer> buffer;
  BitmapHandle bitmap;
  std::shared_ptr<Surface> bitmap_surface;
  std::shared_ptr<WindowSurface> window;
  NearestEntryFinder finder;
};

// Every operation holds the mutex for its whole work, but the renderer's flushes, which write a
// buffer on the thread where its context is current: no other thread may then bind, take or
// delete that context.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::uint64_t, std::unique_ptr<ContextRecord>> contexts;
  // Contexts that exit found current on another thread, which may still render into them: kept
  // for the rest of the process, and kept reachable so that they are not taken for a leak.
  std::vector<std::unique_ptr<ContextRecord>> kept_at_exit;
  std::uint64_t last_id = 0;
  bool exit_handler_registered = false;
  // Set at exit, once the contexts are gone: nothing is made any more.
  bool torn_down = false;
};

// Never destroyed: the library's own finalisation may release contexts after static
// destructors have begun.
Registry& TheRegistry() {
  static Registry* const registry = new Registry;
  return *registry;
}

// The context made current on this thread by MakeGlContextCurrent; 0 for none.
thread_local std::uint64_t this_thread_context = 0;

ContextRecord* Find(Registry& registry, std::uint64_t id) {
  const auto found = registry.contexts.find(id);
  return found == registry.contexts.end() ? nullptr : found->second.get();
}

std::uint64_t NewId(Registry& registry) {
  // Unsigned wrap-around; 0 and ids in use are skipped.
  do {
    ++registry.last_id;
  } while (registry.last_id == 0 || registry.contexts.contains(registry.last_id));
  return registry.last_id;
}

// The renderer destroys its shared state in an exit handler of its own, which runs after this
// one since it was registered first (with the first context): contexts still open are destroyed
// while the renderer can still do it, and later releases find nothing to do.
void TearDownAtExit() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const OsMesaEntryPoints* const osmesa = OsMesa();
  const std::thread::id self = std::this_thread::get_id();
  for (auto& [id, record] : registry.contexts) {
    if (record->current_on == self) {
      if (osmesa->current_context() == record->osmesa)
        osmesa->make_current(nullptr, nullptr, 0, 0, 0);
      record->current_on = std::thread::id{};
    }
    if (record->current_on == std::thread::id{}) {
      osmesa->destroy_context(record->osmesa);
    } else {
      // Current on a thread that may still render into its buffer: both are left as they are.
      registry.kept_at_exit.push_back(std::move(record));
    }
  }
  registry.contexts.clear();
  registry.torn_down = true;
  this_thread_context = 0;
}

bool ThisThreadRendersHere(const OsMesaEntryPoints& osmesa) {
  if (this_thread_context == 0) return false;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const ContextRecord* const record = Find(registry, this_thread_context);
  // The program may have made a context of its own current since.
  return record != nullptr && osmesa.current_context() == record->osmesa;
}

bool MakeNoneCurrent(Registry& registry) {
  if (this_thread_context == 0) return true;
  if (ContextRecord* const record = Find(registry, this_thread_context)) {
    const OsMesaEntryPoints* const osmesa = OsMesa();
    if (osmesa->current_context() == record->osmesa)
      osmesa->make_current(nullptr, nullptr, 0, 0, 0);
    record->current_on = std::thread::id{};
  }
  this_thread_context = 0;
  return true;
}

}  // namespace

GlContextHandle CreateGlContext(const DeviceContext& dc) {
  const OsMesaEntryPoints* const osmesa = AvailableOsMesa();
  if (osmesa == nullptr || dc.pixel_format() == 0) return {};
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (registry.torn_down) return {};
  osmesa_context* const created =
      osmesa->create_context_ext(kOsMesaBgra, kDepthBits, 0, 0, nullptr);
  if (created == nullptr) return {};
  if (!registry.exit_handler_registered) {
    registry.exit_handler_registered = std::atexit(TearDownAtExit) == 0;
  }
  auto record = std::make_unique<ContextRecord>();
  record->osmesa = created;
  record->format = dc.pixel_format();
  const std::uint64_t id = NewId(registry);
  registry.contexts.emplace(id, std::move(record));
  return GlContextHandle{id};
}

bool MakeGlContextCurrent(DeviceContext* dc, GlContextHandle context) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (dc == nullptr && !context) return registry.torn_down || MakeNoneCurrent(registry);
  if (dc == nullptr || !context || registry.torn_down) return false;
  ContextRecord* const record = Find(registry, context.id);
  if (record == nullptr || dc->pixel_format() != record->format) return false;
  const std::thread::id self = std::this_thread::get_id();
  if (record->current_on != std::thread::id{} && record->current_on != self) return false;

  std::shared_ptr<WindowSurface> window = dc->window_surface();
  BitmapHandle bitmap;
  std::shared_ptr<Surface> bitmap_surface;
  Surface* surface = nullptr;
  if (window) {
    surface = window->surface();
  } else {
    bitmap = dc->bitmap();
    bitmap_surface = SurfaceOf(bitmap);
    surface = bitmap_surface.get();
  }
  if (surface == nullptr || surface->width() > kMaxExtent || surface->height() > kMaxExtent) {
    return false;
  }

  std::unique_ptr<RenderBuffer> fresh;
  RenderBuffer* buffer = record->buffer.get();
  if (buffer == nullptr || buffer->width() != surface->width() ||
      buffer->height() != surface->height()) {
    fresh = RenderBuffer::Create(surface->width(), surface->height());
    if (!fresh) return false;
    buffer = fresh.get();
  }
  // Switching contexts makes the renderer flush the one that was current into its own buffer,
  // which stays alive for it.
  if (!OsMesa()->make_current(record->osmesa, buffer->data(), kGlUnsignedByte, surface->width(),
                              surface->height())) {
    return false;
  }

  if (this_thread_context != context.id) {
    if (ContextRecord* const previous = Find(registry, this_thread_context)) {
      previous->current_on = std::thread::id{};
    }
    this_thread_context = context.id;
  }
  record->current_on = self;
  record->last_thread = self;
  const bool same_target = window ? window == record->window
                                  : !record->window && bitmap_surface == record->bitmap_surface;
  if (fresh) {
    record->buffer = std::move(fresh);
  } else if (!same_target) {
    record->buffer->Arm();  // a picture meant for the previous surface is not delivered here
  }
  record->window = std::move(window);
  record->bitmap = bitmap;
  record->bitmap_surface = std::move(bitmap_surface);
  return true;
}

bool DeleteGlContext(GlContextHandle context) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (registry.torn_down) return false;
  const auto found = registry.contexts.find(context.id);
  if (found == registry.contexts.end()) return false;
  ContextRecord& record = *found->second;
  const std::thread::id self = std::this_thread::get_id();
  if (record.current_on != std::thread::id{} && record.current_on != self) return false;
  if (record.current_on == self) MakeNoneCurrent(registry);
  // The buffer goes only after the renderer's context, which may flush into it while going.
  OsMesa()->destroy_context(record.osmesa);
  registry.contexts.erase(found);
  return true;
}

std::optional<GlDelivery> TakeGlPicture(GlContextHandle context) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (registry.torn_down) return std::nullopt;
  ContextRecord* const record = Find(registry, context.id);
  if (record == nullptr || !record->buffer) return std::nullopt;
  const std::thread::id self = std::this_thread::get_id();
  const bool renders_here =
      record->current_on == self ||
      (record->current_on == std::thread::id{} && record->last_thread == self);
  if (!renders_here || !record->buffer->Rewritten()) return std::nullopt;

  GlDelivery delivery;
  if (record->window) {
    WindowSurface& window = *record->window;
    std::lock_guard window_lock(window.mutex());
    Surface& surface = *window.surface();
    DeliverPicture(*record->buffer, surface, record->finder);
    delivery.area = surface.bounds();
    surface.MarkChanged(delivery.area);
  } else {
    DeliverPicture(*record->buffer, *record->bitmap_surface, record->finder);
    delivery.bitmap = record->bitmap;
    delivery.area = record->bitmap_surface->bounds();
    record->bitmap_surface->MarkChanged(delivery.area);
  }
  record->buffer->Arm();
  return delivery;
}

bool FlushGl() {
  const OsMesaEntryPoints* const osmesa = OsMesa();
  if (osmesa == nullptr) return false;
  const bool ours = ThisThreadRendersHere(*osmesa);
  osmesa->flush();
  return ours;
}

bool FinishGl() {
  const OsMesaEntryPoints* const osmesa = OsMesa();
  if (osmesa == nullptr) return false;
  const bool ours = ThisThreadRendersHere(*osmesa);
  osmesa->finish();
  return ours;
}

}  // namespace tavlo::platform
