/*
 * Lets tests look at the graphics state without a display: copies of pages, the colour table, and
 * pictures of a page or of the presented window. SnapshotPage copies a page under the state lock,
 * and PagePicture repacks that copy into tight rows with its palette. WindowPicture first calls
 * WaitForWindowToCatchUp, which polls under the same lock the painting takes until nothing waits
 * to be painted, then reads the in-memory window surface. RereadScreenSize refreshes the screen
 * size that ResolveDriverAndMode checks window sizes against.
 */
#include "testing/inspect.h"

#include <cstring>
#include <mutex>
#include <thread>

#include "platform/windows/headless/automation.h"
#include "platform/windows/window_system.h"

namespace tavlo::inspect {

std::shared_ptr<platform::Surface> SnapshotPage(int page) {
  auto& state = internal::State();
  // Pages run from 0 to kPageCount - 1; a closed window or any other number gives null.
  if (!state.open.load(std::memory_order_acquire) || page < 0 || page >= internal::kPageCount) {
    return nullptr;
  }
  // The lock is held for the whole copy, so code taking the same lock cannot change the page
  // partway through.
  std::lock_guard lock(state.lock);
  const auto source = platform::SurfaceOf(state.pages[static_cast<std::size_t>(page)]);
  if (!source) return nullptr;
  auto copy = platform::Surface::Create(source->width(), source->height(), source->bits_per_pixel(),
                                        static_cast<int>(source->color_table().size()));
  for (int y = 0; y < source->height(); ++y) {
    std::memcpy(copy->Row(y), source->Row(y), source->stride());
  }
  copy->SetColorTable(0, source->color_table());
  return copy;
}

bool WaitForWindowToCatchUp(std::chrono::milliseconds patience) {
  auto& state = internal::State();
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (!state.open.load(std::memory_order_acquire)) return false;
    {
      std::lock_guard lock(state.lock);
      const auto& shown = state.page_surfaces[state.shown_page.load()];
      // All three must hold: PaintingSteps clears paint_requested and takes the changed area, and
      // the window system must have no update area left.
      const bool painted = !state.paint_requested && shown && shown->changed().Empty() &&
                           !platform::UpdateRect(state.window.load());
      if (painted) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void RereadScreenSize() {
  auto& state = internal::State();
  state.screen_width = platform::SystemMetric(platform::Metric::kScreenWidth);
  state.screen_height = platform::SystemMetric(platform::Metric::kScreenHeight);
}

std::uint16_t PaletteSize() { return internal::State().palette_size; }

std::vector<platform::ColorTableEntry> ColorTable() {
  auto& state = internal::State();
  std::lock_guard lock(state.lock);
  return state.color_table;
}

RgbPicture WindowPicture() {
  RgbPicture picture;
  // What was drawn last may not be painted yet; a closed window has nothing more to show.
  WaitForWindowToCatchUp();
  const std::shared_ptr<platform::Surface> window = platform::headless::SnapshotWindowSurface();
  if (!window) return picture;
  picture.width = window->width();
  picture.height = window->height();
  picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(window->RgbAt(x, y));
  }
  return picture;
}

IndexedPicture PagePicture(int page) {
  IndexedPicture picture;
  const std::shared_ptr<platform::Surface> copy = SnapshotPage(page);
  if (!copy || copy->bits_per_pixel() > 8 || copy->color_table().empty()) return picture;
  picture.width = copy->width();
  picture.height = copy->height();
  picture.bits_per_pixel = copy->bits_per_pixel();
  // Rows here are rounded to whole bytes, without the 32-bit padding: width 10 at 4 bits gives (40
  // + 7) / 8 = 5 bytes, against a padded row of 8.
  const std::size_t row_bytes =
      (static_cast<std::size_t>(picture.width) * picture.bits_per_pixel + 7) / 8;
  picture.rows.reserve(row_bytes * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    picture.rows.insert(picture.rows.end(), copy->Row(y), copy->Row(y) + row_bytes);
  }
  for (const platform::ColorTableEntry& entry : copy->color_table()) {
    picture.palette.push_back(platform::PixelWordOf(entry));
  }
  return picture;
}

}  // namespace tavlo::inspect
