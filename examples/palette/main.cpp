// Palette animation: 48 rings are drawn once, each in a palette entry of its own; after that
// only the entries' colours change, one step round a colour wheel each frame, so that the
// colours flow inwards without a pixel being drawn again. Any key ends it.

#include <cstdint>
#include <cstdio>
#include <string_view>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

namespace {

constexpr int kRings = 48;
constexpr int kRingWidth = 5;  // pixels; 48 rings of 5 fill half of 480 rows
// The rings' entries. The first 16 hold the standard colours, which the background and the pen
// use, so the animation leaves them alone.
constexpr int kFirstEntry = 16;

struct Color {
  std::uint16_t red;
  std::uint16_t green;
  std::uint16_t blue;
};

// Step 0 to 47 of a trip round the colour wheel: red, yellow, green, cyan, blue, magenta and
// back to red, eight steps between each two.
Color WheelColor(int step) {
  const auto rise = static_cast<std::uint16_t>(step % 8 * 32);  // 0 to 224
  const auto fall = static_cast<std::uint16_t>(255 - rise);
  switch (step / 8) {
    case 0:
      return {255, rise, 0};
    case 1:
      return {fall, 255, 0};
    case 2:
      return {0, 255, rise};
    case 3:
      return {0, fall, 255};
    case 4:
      return {rise, 0, 255};
    default:
      return {255, 0, fall};
  }
}

// In frame f (0 to 47) ring i shows step i - f of the wheel, so from one frame to the next every
// colour moves one ring inwards.
void SetRingColors(int frame) {
  for (int ring = 0; ring < kRings; ++ring) {
    const Color color = WheelColor((ring - frame + kRings) % kRings);
    tavlo::SetPaletteEntry(static_cast<std::uint16_t>(kFirstEntry + ring), color.red, color.green,
                           color.blue);
  }
}

}  // namespace

int main() {
  // Driver8Bit: 256 palette entries, and a colour value is an entry's index.
  std::int16_t driver = tavlo::Driver8Bit;
  std::int16_t mode = tavlo::Mode640x480;
  tavlo::OpenGraphics(driver, mode, "PALETTE");
  if (!tavlo::GraphicsOpen()) {
    const std::string_view why = tavlo::ResultMessage(tavlo::LastResult());
    std::fprintf(stderr, "palette: no window: %.*s\n", static_cast<int>(why.size()), why.data());
    return 1;
  }

  // Each ring is a box inside the one before, filled with its own entry.
  SetRingColors(0);
  for (int ring = 0; ring < kRings; ++ring) {
    const int inset = ring * kRingWidth;
    tavlo::SetFill(tavlo::FillSolid, static_cast<std::uint32_t>(kFirstEntry + ring));
    tavlo::FillBox(static_cast<std::int16_t>(inset), static_cast<std::int16_t>(inset),
                   static_cast<std::int16_t>(tavlo::LastColumn() - inset),
                   static_cast<std::int16_t>(tavlo::LastRow() - inset));
  }

  // The animation: a new colour for each entry, then a short rest, until a key waits.
  for (int frame = 1; !tavlo::KeyWaiting(); frame = (frame + 1) % kRings) {
    SetRingColors(frame);
    tavlo::Pause(30);
  }

  tavlo::CloseGraphics();
  return 0;
}
