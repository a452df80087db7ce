// Text output: a string drawn with the selected font at the current position, and its extent.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string_view>

#include <tavlo/graphics.h>

#include "platform/base/geometry.h"
#include "platform/drawing/device_context.h"
#include "tavlo/state.h"
#include "tavlo/wrap16.h"

namespace tavlo {

namespace {

using internal::GraphicsState;
using internal::State;
namespace pf = platform;

}  // namespace

void DrawText(std::string_view text) {
  GraphicsState& state = State();
  if (!internal::BeginOperation(state)) return;

  pf::Rect paint;
  {
    std::lock_guard lock(state.lock);
    // The page's context places the text at its current position and moves it; the window's
    // context, which holds the same position, follows. Positions are 16-bit coordinates like
    // every other, so the moved one wraps round as they do.
    state.page_dc->TextOut(text);
    const pf::Point moved = state.page_dc->position();
    const pf::Point position{internal::Add16(0, moved.x), internal::Add16(0, moved.y)};
    state.page_dc->MoveTo(position);
    state.window_dc->MoveTo(position);
    paint = internal::PaintToRequest(state);
  }
  internal::RequestPaint(state, paint);
}

TextSize TextExtent(std::string_view text) {
  GraphicsState& state = State();
  if (!internal::BeginOperation(state)) return TextSize{};
  pf::TextSize size;
  {
    // A context serves one thread at a time; the lock makes the page's ours.
    std::lock_guard lock(state.lock);
    size = state.page_dc->TextExtent(text);
  }
  constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kSmallest = std::numeric_limits<std::int32_t>::min();
  return TextSize{static_cast<std::int32_t>(std::clamp(size.width, kSmallest, kLargest)),
                  size.height};
}

}  // namespace tavlo
