// Opens a window, draws in it, prints "waiting" on standard output and waits for keys with
// NextKey until Escape or a close request. Ends with status 0, or 1 and one line on standard
// error when the window could not be made or was lost with its display.
#include <cstdint>
#include <cstdio>
#include <string>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

int main() {
  std::int16_t driver = tavlo::Driver8Bit;
  std::int16_t mode = tavlo::Mode320x200;
  tavlo::OpenGraphics(driver, mode, "KEY WAIT");
  if (!tavlo::GraphicsOpen()) {
    std::fprintf(stderr, "key_wait_demo: no window: %s\n", tavlo::WindowSystemError().c_str());
    return 1;
  }
  tavlo::SetFill(tavlo::FillSolid, 4);
  tavlo::FillBox(20, 20, 299, 179);
  std::puts("waiting");
  std::fflush(stdout);
  constexpr std::uint8_t kEscape = 27;
  while (tavlo::NextKey() != kEscape && !tavlo::CloseRequested) {
  }
  tavlo::CloseGraphics();
  if (tavlo::LastResult() == tavlo::ResultNoWindow) {
    std::fprintf(stderr, "key_wait_demo: lost the window: %s\n",
                 tavlo::WindowSystemError().c_str());
    return 1;
  }
  return 0;
}
