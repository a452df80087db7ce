// Hello: a window with a few boxes and circles that waits for a key, says which key it was, and
// ends. The place to start.

#include <cstdint>
#include <cstdio>
#include <string_view>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

namespace {

// With DriverDesktop a colour value is an RGB value, red in the lowest byte.
constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | green << 8 | blue << 16;
}

// What the second code of a key without a character stands for.
std::string_view NameOfKey(std::uint8_t second_code) {
  switch (second_code) {
    case tavlo::KeyArrowUp:
      return "the up arrow";
    case tavlo::KeyArrowDown:
      return "the down arrow";
    case tavlo::KeyArrowLeft:
      return "the left arrow";
    case tavlo::KeyArrowRight:
      return "the right arrow";
    case tavlo::KeyF1:
      return "F1";
    case tavlo::KeyClose:
      return "the close box";
    default:
      return "a key without a character";
  }
}

}  // namespace

int main() {
  // The driver chooses the colours and the mode the size of the drawing area. OpenGraphics may
  // write to both, so they are variables.
  std::int16_t driver = tavlo::DriverDesktop;
  std::int16_t mode = tavlo::Mode640x480;
  tavlo::OpenGraphics(driver, mode, "HELLO");
  if (!tavlo::GraphicsOpen()) {
    // Every operation leaves a result code; ResultMessage puts it in words.
    const std::string_view why = tavlo::ResultMessage(tavlo::LastResult());
    std::fprintf(stderr, "hello: no window: %.*s\n", static_cast<int>(why.size()), why.data());
    return 1;
  }

  // A dark blue background over the whole window. (0, 0) is the top-left pixel.
  tavlo::SetBackgroundColor(Rgb(16, 24, 64));
  tavlo::ClearScreen();

  // Three boxes 160 pixels square: a fill style and colour, then FillBox with two corners, both
  // of them inside the box.
  tavlo::SetFill(tavlo::FillSolid, Rgb(220, 40, 40));
  tavlo::FillBox(60, 40, 219, 199);
  tavlo::SetFill(tavlo::FillSolid, Rgb(40, 180, 70));
  tavlo::FillBox(240, 40, 399, 199);
  tavlo::SetFill(tavlo::FillSolid, Rgb(50, 90, 230));
  tavlo::FillBox(420, 40, 579, 199);

  // Three circles of radius 60 below them, outlined with the pen: thin white, thick yellow,
  // and dotted white.
  tavlo::SetPenColor(Rgb(255, 255, 255));
  tavlo::SetPenStyle(tavlo::LineSolid, 0, 1);
  tavlo::DrawCircle(140, 330, 60);
  tavlo::SetPenColor(Rgb(255, 210, 0));
  tavlo::SetPenStyle(tavlo::LineSolid, 0, 7);
  tavlo::DrawCircle(320, 330, 60);
  tavlo::SetPenColor(Rgb(255, 255, 255));
  tavlo::SetPenStyle(tavlo::LineDotted, 0, 1);
  tavlo::DrawCircle(500, 330, 60);

  // NextKey waits for a key. A key with a character gives that character's code (Enter 13,
  // Escape 27); a key without one gives 0 and then a second code, such as KeyF1. The close box
  // counts as a key too: 0, then KeyClose.
  const std::uint8_t key = tavlo::NextKey();
  const std::uint8_t second_code = key == 0 ? tavlo::NextKey() : 0;
  tavlo::CloseGraphics();

  if (key >= 32 && key < 127) {
    std::printf("hello: you pressed '%c' (code %d)\n", key, key);
  } else if (key != 0) {
    std::printf("hello: you pressed the key with code %d\n", key);
  } else {
    const std::string_view name = NameOfKey(second_code);
    std::printf("hello: you pressed %.*s (0, then %d)\n", static_cast<int>(name.size()),
                name.data(), second_code);
  }
  return 0;
}
