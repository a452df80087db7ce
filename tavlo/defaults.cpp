// The drawing state that every new graphics window starts with.

#include <array>
#include <cstdint>

#include <tavlo/graphics.h>

#include "platform/drawing/device_context.h"
#include "tavlo/opening_steps.h"
#include "tavlo/state.h"

namespace tavlo::internal {

namespace {

constexpr std::uint32_t kBlack = 12;
constexpr std::uint32_t kWhite = 250;
constexpr std::array<std::uint8_t, 8> kAllSet = {255, 255, 255, 255, 255, 255, 255, 255};

}  // namespace

void ResetDrawingState() {
  GraphicsState& state = State();
  // Recorded only: the pen colour below makes the pen.
  state.line_style = LineSolid;
  state.line_pattern = 0;
  state.line_thickness = 1;
  SetPenColor(NamedColor[kWhite]);
  SetBackgroundColor(NamedColor[kBlack]);
  SetUserFill(kAllSet, NamedColor[kWhite]);
  SetFill(FillSolid, NamedColor[kWhite]);
  // Face 0 ("Courier New") at weight 400, upright, 16 pixels high, along the x axis.
  SelectTextFont(0, 0, 16);
  SetTextAlignment(0, 0);
  SetCharSpacing(0, 0);
  SetViewportRect(0, 0, LastColumn(), LastRow(), false);
  SetMixMode(0);
  SetAspectValues(10000, 10000);
}

}  // namespace tavlo::internal
