// A program of someone else's: it uses Tavlo through its public headers only. Run with
// SDL_VIDEODRIVER=dummy it gets an in-memory window.

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

#include <cstdio>

int main() {
  std::int16_t driver = tavlo::Driver8Bit;
  std::int16_t mode = tavlo::Mode640x480;
  tavlo::OpenGraphics(driver, mode, "CONSUMER");
  if (!tavlo::GraphicsOpen()) {
    std::fprintf(stderr, "consumer: no window: %d\n", tavlo::LastResult());
    return 1;
  }
  tavlo::SetFill(tavlo::FillSolid, 4);
  tavlo::FillBox(10, 10, 20, 20);
  const bool drawn = tavlo::LastResult() == tavlo::ResultOk;
  const bool key_before = tavlo::KeyWaiting();
  tavlo::CloseGraphics();
  // With the window closed no key can come: NextKey answers at once.
  const std::uint8_t key = tavlo::NextKey();
  if (!drawn || key_before || key != 0) {
    std::fprintf(stderr, "consumer: drawn %d, key waiting %d, key %d\n", drawn, key_before, key);
    return 1;
  }
  std::puts("consumer: ok");
  return 0;
}
