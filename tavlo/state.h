#pragma once

// The module-level state of the graphics window, shared by the library's operations. Internal:
// programs use tavlo/graphics.h.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <tavlo/graphics.h>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/drawing/device_context.h"
#include "platform/drawing/surface.h"
#include "platform/gl/gl_context.h"
#include "platform/objects/objects.h"
#include "platform/windows/window_system.h"
#include "tavlo/recursive_lock.h"

namespace tavlo::internal {

inline constexpr int kPageCount = 4;

struct ViewportSettings {
  std::int16_t x1 = 0;
  std::int16_t y1 = 0;
  std::int16_t x2 = 0;
  std::int16_t y2 = 0;
  bool clip = false;
};

// A slot of the face table: a family name of up to 31 single-byte characters; empty when its
// length is 0.
struct FaceName {
  std::uint8_t length = 0;
  std::array<char, 31> chars{};

  std::string_view view() const {
    return {chars.data(), std::min<std::size_t>(length, chars.size())};
  }
  bool empty() const { return length == 0; }
};

inline constexpr int kFaceSlots = 15;

struct GraphicsState {
  // The hand-off between the program's thread and the window thread.
  std::atomic<bool> open{false};
  std::atomic<std::int16_t> result{ResultOk};
  std::atomic<bool> thread_finished{true};
  std::thread thread;

  // What opening resolved from the driver and mode.
  bool palette_mode = false;
  std::int32_t screen_width = 0;
  std::int32_t screen_height = 0;
  std::int16_t driver = -1;
  std::int16_t mode = 0;
  std::int32_t window_width = 0;
  std::int32_t window_height = 0;
  std::uint32_t window_style = 0;
  std::uint8_t color_depth = 0;
  std::uint16_t palette_capacity = 0;
  std::uint16_t palette_size = 0;
  std::string title;

  // Written by the window thread at creation; read by anyone.
  std::atomic<platform::WindowHandle> window{0};
  std::atomic<std::int32_t> last_column{0};
  std::atomic<std::int32_t> last_row{0};

  // Viewport, origin and aspect.
  ViewportSettings viewport;
  std::int16_t viewport_width = 0;
  std::int16_t viewport_height = 0;
  std::int32_t origin_x = 0;
  std::int32_t origin_y = 0;
  std::uint32_t aspect_x = 10000;
  std::uint32_t aspect_y = 10000;
  bool unit_aspect = true;

  // Device contexts and the objects selected into them. The window's context belongs to the
  // window; the two memory contexts belong to the library.
  platform::DeviceContext* window_dc = nullptr;
  std::unique_ptr<platform::DeviceContext> page_dc;
  std::unique_ptr<platform::DeviceContext> pattern_dc;
  platform::PaletteHandle palette;
  platform::PaletteHandle initial_palette;
  platform::PenHandle pen;
  platform::PenHandle initial_pen;
  platform::BrushHandle brush;
  platform::BrushHandle initial_brush;
  platform::FontHandle font;
  platform::FontHandle initial_font;
  platform::BitmapHandle pattern_bitmap;
  platform::BitmapHandle initial_page_bitmap;
  std::array<platform::BitmapHandle, kPageCount> pages{};
  // The pages' pixels, for painting, which reads the shown page without selecting it.
  std::array<std::shared_ptr<platform::Surface>, kPageCount> page_surfaces{};
  std::vector<platform::ColorTableEntry> color_table;
  platform::RegionHandle clip_region;

  // Serialises drawing, page selection, palette changes and painting. It lives as long as the
  // process, so that no thread can meet it half made or already gone.
  RecursiveLock lock;
  // Set by the first primitive on the shown page after a paint, which asks the window thread to
  // paint again; cleared by that paint. Under the lock.
  bool paint_requested = false;

  // Which page drawing goes to and which one the window shows.
  std::atomic<bool> direct_to_window{true};
  std::atomic<std::uint16_t> shown_page{0};
  std::atomic<std::uint16_t> draw_page{0};

  // Pen: its colour and line settings.
  std::uint32_t pen_color = 0;
  std::uint16_t line_style = 0;
  std::uint16_t line_pattern = 0;
  std::uint16_t line_thickness = 1;

  // Fill settings and background.
  std::uint16_t fill_pattern = FillSolid;
  std::uint32_t fill_color = 0;
  std::uint32_t background_color = 0;

  // The font faces that text styles name by number, and the flag that a family lookup sets.
  // Only the program's thread touches them.
  std::array<FaceName, kFaceSlots> faces{};
  bool face_found = false;

  // OpenGL: whether both rendering contexts were made at the last opening, whether rendering
  // goes to the window (or to the draw page), and the contexts, which exist while a window is
  // open. The program's thread alone uses them.
  bool opengl_available = false;
  bool opengl_direct = false;
  platform::GlContextHandle window_gl;
  platform::GlContextHandle page_gl;
};

// The one graphics state of the process. It is never destroyed, so that the finalisation at
// program end can still close a window. Inline: every operation asks for it, most of them
// several times.
inline GraphicsState& State() {
  static GraphicsState* const state = new GraphicsState;
  return *state;
}

// What ToDeviceColor returns, for the operations that already hold the state: in palette mode a
// reference to an entry, the colour value wrapped round the palette's size; otherwise the RGB
// value as it is.
inline std::uint32_t DeviceColorOf(const GraphicsState& state, std::uint32_t color) {
  if (!state.palette_mode) return color;
  // A palette size of 0 (an opening that stopped before the colours were installed) has no entry
  // to wrap onto; entry 0 is as good as any and avoids dividing by zero.
  if (state.palette_size == 0) return platform::kPaletteReference;
  // Most colours are already entries; the division is left for the others.
  if (color < state.palette_size) return platform::kPaletteReference + color;
  return platform::kPaletteReference + color % state.palette_size;
}

// After a primitive on the draw page, with the lock held: the area to ask the window to paint,
// when the draw page is shown, the primitive changed something on it, and no paint is pending
// yet; an empty rectangle otherwise. The caller asks with RequestPaint once it has released the
// lock.
inline platform::Rect PaintToRequest(GraphicsState& state) {
  if (!state.direct_to_window.load(std::memory_order_relaxed) || state.paint_requested) {
    return platform::Rect{};
  }
  const platform::Rect& changed = state.page_dc->surface()->changed();
  if (changed.Empty()) return platform::Rect{};
  state.paint_requested = true;
  return changed;
}

// Asks the window thread to paint `area` of the shown page (and whatever else changes on it
// meanwhile) at its next display frame. Nothing for an empty area.
inline void RequestPaint(const GraphicsState& state, const platform::Rect& area) {
  if (area.Empty()) return;
  platform::InvalidateRect(state.window.load(std::memory_order_relaxed), area, false);
}

// Sets the result code to 0, then to ResultNotOpen when no window is open; true when open.
inline bool BeginOperation(GraphicsState& state) {
  if (state.open.load(std::memory_order_acquire)) {
    state.result.store(ResultOk, std::memory_order_relaxed);
    return true;
  }
  state.result.store(ResultNotOpen, std::memory_order_relaxed);
  return false;
}

}  // namespace tavlo::internal
