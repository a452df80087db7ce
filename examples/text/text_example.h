#pragma once

// The text example: the four built-in faces at a few sizes, styles and directions, in a
// 640 by 480 window of the desktop's colours, until a key is pressed.

#include <cstdio>
#include <string_view>

#include <tavlo/graphics.h>

namespace tavlo::examples {

inline constexpr std::string_view kTextCaption = "TEXT";

// Where each group of samples lies on the window, both ends included; nothing is drawn outside
// them but the background.
struct SampleArea {
  std::string_view name;
  std::int16_t x1, y1, x2, y2;
};
inline constexpr SampleArea kSampleAreas[] = {
    {"title", 16, 8, 624, 56},          {"faces", 16, 64, 624, 184},
    {"sizes", 16, 192, 400, 256},       {"styles", 16, 264, 624, 296},
    {"spacing", 16, 304, 624, 336},     {"alignment", 16, 344, 330, 472},
    {"directions", 400, 320, 624, 472},
};
// The point the directions turn around.
inline constexpr std::int16_t kTurnX = 512;
inline constexpr std::int16_t kTurnY = 396;

// Opens the example's window. False when it did not open; LastResult() says why.
bool OpenTextWindow();
// Draws every sample on the open window.
void DrawTextSamples();
// The program: opens the window, draws, waits for a key (or the close box) and closes. 0, or 1
// after a line on `errors` when the window cannot be opened.
int RunTextExample(std::FILE* errors);

}  // namespace tavlo::examples
