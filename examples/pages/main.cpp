// Page flipping: each frame is drawn on a page that the window does not show, and only then
// shown, so the window never shows a frame half drawn. Pages 0 and 1 take turns. A box slides
// from side to side and a ball bounces up and down until a key is pressed.

#include <cstdint>
#include <cstdio>
#include <string_view>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

namespace {

constexpr int kBoxSize = 80;
constexpr int kBoxTop = 200;
constexpr int kBoxSpeed = 8;  // pixels a frame
constexpr int kBallRadius = 40;
constexpr int kBallX = 320;
constexpr int kBallSpeed = 6;

// Moves `position` by `speed`, turning round once it reaches `first` or `last`.
void Bounce(int& position, int& speed, int first, int last) {
  position += speed;
  if (position <= first || position >= last) speed = -speed;
}

}  // namespace

int main() {
  std::int16_t driver = tavlo::Driver8Bit;
  std::int16_t mode = tavlo::Mode640x480;
  tavlo::OpenGraphics(driver, mode, "PAGES");
  if (!tavlo::GraphicsOpen()) {
    const std::string_view why = tavlo::ResultMessage(tavlo::LastResult());
    std::fprintf(stderr, "pages: no window: %.*s\n", static_cast<int>(why.size()), why.data());
    return 1;
  }

  // In the palette drivers NamedColor[n] is the palette entry nearest to a named colour.
  const std::uint32_t kRed = tavlo::NamedColor[207];
  const std::uint32_t kYellow = tavlo::NamedColor[253];
  tavlo::SetPenColor(kYellow);
  tavlo::SetPenStyle(tavlo::LineSolid, 0, 5);
  tavlo::SetFill(tavlo::FillSolid, kRed);

  int box_x = 0;
  int box_speed = kBoxSpeed;
  int ball_y = kBallRadius;
  int ball_speed = kBallSpeed;
  std::uint16_t hidden_page = 1;  // after opening the window shows page 0
  while (!tavlo::KeyWaiting()) {
    // Drawing goes to the hidden page, which still holds the frame before last: clear it.
    tavlo::SetDrawPage(hidden_page);
    tavlo::ClearScreen();
    tavlo::FillBox(static_cast<std::int16_t>(box_x), kBoxTop,
                   static_cast<std::int16_t>(box_x + kBoxSize - 1), kBoxTop + kBoxSize - 1);
    tavlo::DrawCircle(kBallX, static_cast<std::int16_t>(ball_y), kBallRadius);

    // The whole frame appears at once; the page shown until now becomes the hidden one.
    tavlo::SetShownPage(hidden_page);
    hidden_page = static_cast<std::uint16_t>(1 - hidden_page);

    Bounce(box_x, box_speed, 0, tavlo::LastColumn() + 1 - kBoxSize);
    Bounce(ball_y, ball_speed, kBallRadius, tavlo::LastRow() - kBallRadius);
    tavlo::Pause(20);
  }

  tavlo::CloseGraphics();
  return 0;
}
