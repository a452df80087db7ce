// Painting with the mouse: the left button paints squares where it is clicked and wherever the
// mouse goes while it is held, the wheel makes the squares bigger or smaller, and the right
// button clears the window. Any key ends it.
//
// The mouse hook runs on the window thread, not on the program's. It draws nothing itself: it
// leaves what happened under a lock, and the program's thread takes it from there and draws.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

namespace {

struct Spot {
  int x;
  int y;
  int size;  // pixels from the middle to the edge of the square
};

constexpr int kSmallest = 1;
constexpr int kLargest = 40;

// Shared by the hook and the program's thread, and touched only with the lock held.
std::mutex mouse_lock;
std::vector<Spot> spots_to_paint;
bool clear_wanted = false;
int brush_size = 4;

std::int32_t OnMouse(tavlo::WindowHandle /*window*/, std::uint32_t message, std::uint32_t wparam,
                     std::int32_t lparam) {
  const int x = tavlo::MouseX(lparam);
  const int y = tavlo::MouseY(lparam);
  const bool left_held = (tavlo::MouseButtons(wparam) & tavlo::MouseLeftButton) != 0;
  std::lock_guard lock(mouse_lock);
  switch (message) {
    case tavlo::MessageLeftButtonDown:
      spots_to_paint.push_back({x, y, brush_size});
      break;
    case tavlo::MessageMouseMove:
      if (left_held) spots_to_paint.push_back({x, y, brush_size});
      break;
    case tavlo::MessageRightButtonDown:
      // Whatever was waiting to be painted goes with the clearing.
      spots_to_paint.clear();
      clear_wanted = true;
      break;
    case tavlo::MessageMouseWheel:
      // 120 a notch; away from you makes the squares bigger.
      brush_size =
          std::clamp(brush_size + tavlo::MouseWheelDelta(wparam) / 120, kSmallest, kLargest);
      break;
    default:
      break;  // the other buttons, and the window's creation and destruction
  }
  return 0;
}

}  // namespace

int main() {
  // The hook is set before opening, so it also sees the window being made.
  tavlo::MouseHook = &OnMouse;
  std::int16_t driver = tavlo::DriverDesktop;
  std::int16_t mode = tavlo::Mode640x480;
  tavlo::OpenGraphics(driver, mode, "MOUSE");
  if (!tavlo::GraphicsOpen()) {
    const std::string_view why = tavlo::ResultMessage(tavlo::LastResult());
    std::fprintf(stderr, "mouse: no window: %.*s\n", static_cast<int>(why.size()), why.data());
    return 1;
  }

  // DriverDesktop colours are RGB values, red in the lowest byte: this is orange.
  tavlo::SetFill(tavlo::FillSolid, 0x0090FF);
  while (!tavlo::KeyWaiting()) {
    // Take what the hook left, and let go of the lock before drawing.
    std::vector<Spot> spots;
    bool clear = false;
    {
      std::lock_guard lock(mouse_lock);
      std::swap(spots, spots_to_paint);
      clear = std::exchange(clear_wanted, false);
    }

    if (clear) tavlo::ClearScreen();
    for (const Spot& spot : spots) {
      // While a button is held the mouse can leave the window; those places are not painted.
      if (spot.x < 0 || spot.y < 0 || spot.x > tavlo::LastColumn() || spot.y > tavlo::LastRow()) {
        continue;
      }
      tavlo::FillBox(static_cast<std::int16_t>(spot.x - spot.size),
                     static_cast<std::int16_t>(spot.y - spot.size),
                     static_cast<std::int16_t>(spot.x + spot.size),
                     static_cast<std::int16_t>(spot.y + spot.size));
    }
    tavlo::Pause(10);
  }

  tavlo::CloseGraphics();
  tavlo::MouseHook = nullptr;
  return 0;
}
