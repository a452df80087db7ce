// Text with Tavlo. A font is chosen with SelectTextFont(font word, direction, size): the font
// word holds the face (slots 0 to 3 are the built-in faces), the weight step, underline and
// italic. DrawText draws at the current position and, with the alignment's update, moves it past
// the text, so that pieces in different fonts follow on from each other.

#include "examples/text/text_example.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

namespace tavlo::examples {

namespace {

// The built-in faces.
constexpr std::uint16_t kCourierNew = 0;
constexpr std::uint16_t kMsSansSerif = 1;
constexpr std::uint16_t kTimesNewRoman = 2;
constexpr std::uint16_t kArial = 3;

// A font word: face, then bold, underline and italic as 0 or 1.
constexpr std::uint16_t Font(std::uint16_t face, std::uint16_t bold = 0,
                             std::uint16_t underline = 0, std::uint16_t italic = 0) {
  return static_cast<std::uint16_t>(face | bold << 4 | underline << 8 | italic << 12);
}

// In DriverDesktop a colour is an RGB value, red in the low byte.
constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | green << 8 | blue << 16;
}

constexpr std::uint32_t kNight = Rgb(16, 24, 48);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);

// Alignment codes: horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 bottom, 2 base line.
void Align(std::uint16_t horizontal, std::uint16_t vertical) {
  SetTextAlignment(horizontal, vertical);
}

void DrawTitle() {
  SetPenColor(kWhite);
  SelectTextFont(Font(kArial, 1), 0, 36);
  Align(0, 0);
  MovePen(16, 10);
  DrawText("Text in Tavlo");
  SetPenColor(Rgb(200, 200, 220));
  SelectTextFont(Font(kTimesNewRoman, 0, 0, 1), 0, 18);
  Align(2, 2);
  MovePen(624, 48);
  DrawText("faces, sizes, styles and directions");
}

// Each built-in face: its name, and a sample with a few bytes above 127, since text is
// Windows-1252.
void DrawFaces() {
  struct Row {
    std::uint16_t face;
    std::string_view name;
    std::uint32_t color;
  };
  constexpr std::array<Row, 4> kRows = {{
      {kCourierNew, "Courier New", Rgb(255, 230, 120)},
      {kMsSansSerif, "MS Sans Serif", Rgb(120, 230, 255)},
      {kTimesNewRoman, "Times New Roman", Rgb(255, 150, 200)},
      {kArial, "Arial", Rgb(150, 255, 150)},
  }};
  Align(0, 0);
  std::int16_t y = 66;
  for (const Row& row : kRows) {
    SetPenColor(row.color);
    SelectTextFont(Font(row.face), 0, 22);
    MovePen(16, y);
    DrawText(row.name);
    MovePen(210, y);
    DrawText("Sphinx of quartz 0123 \xC4\xE9\xEE\xF8\xFC \x80");
    y = static_cast<std::int16_t>(y + 30);
  }
}

// Sizes 1 to 5 are 8 to 40 pixels; larger sizes are pixels. On one base line, one after another.
void DrawSizes() {
  constexpr std::array<std::string_view, 5> kLabels = {"8px ", "16px ", "24px ", "32px ", "40px"};
  SetPenColor(Rgb(255, 190, 120));
  Align(0, 2);
  MovePen(16, 246);
  for (std::uint16_t size = 1; size <= 5; ++size) {
    SelectTextFont(Font(kTimesNewRoman), 0, size);
    DrawText(kLabels[size - 1]);
  }
}

void DrawStyles() {
  struct Piece {
    std::uint16_t font;
    std::string_view text;
  };
  constexpr std::array<Piece, 5> kPieces = {{
      {Font(kArial), "regular, "},
      {Font(kArial, 1), "bold, "},
      {Font(kArial, 0, 0, 1), "italic, "},
      {Font(kArial, 0, 1), "underlined"},
      {Font(kArial, 1, 0, 1), " and bold italic"},
  }};
  SetPenColor(kWhite);
  Align(0, 2);
  MovePen(16, 288);
  for (const Piece& piece : kPieces) {
    SelectTextFont(piece.font, 0, 20);
    DrawText(piece.text);
  }
}

// Extra pixels after each character; extra pixels spread over the spaces; and an opaque cell in
// the background colour (mix mode 16 and up).
void DrawSpacing() {
  SetPenColor(Rgb(170, 200, 255));
  SelectTextFont(Font(kCourierNew), 0, 16);
  Align(0, 0);
  MovePen(16, 312);
  SetCharSpacing(6, 0);
  DrawText("extra 6");
  SetCharSpacing(0, 60);
  DrawText("  60 over these spaces ");
  SetCharSpacing(0, 0);
  SetBackgroundColor(Rgb(255, 210, 80));
  SetPenColor(kNight);
  SetMixMode(16);
  DrawText(" opaque cell ");
  SetMixMode(0);
  SetBackgroundColor(kNight);
}

// A guide line, and text starting at it, centred on it and ending at it.
void DrawAlignment() {
  SetFill(FillSolid, Rgb(90, 100, 130));
  FillBox(170, 348, 170, 468);
  SetPenColor(kWhite);
  SelectTextFont(Font(kArial), 0, 18);
  constexpr std::array<std::string_view, 3> kTexts = {"starts here", "centred here", "ends here"};
  for (std::uint16_t horizontal = 0; horizontal < 3; ++horizontal) {
    Align(horizontal, 0);
    MovePen(170, static_cast<std::int16_t>(356 + 40 * horizontal));
    DrawText(kTexts[horizontal]);
  }
}

// The direction turns the base line counter-clockwise, in degrees.
void DrawDirections() {
  constexpr std::array<std::string_view, 8> kLabels = {
      "     0\xB0",   "     45\xB0",  "     90\xB0",  "     135\xB0",
      "     180\xB0", "     225\xB0", "     270\xB0", "     315\xB0"};
  SetFill(FillSolid, Rgb(255, 120, 80));
  FillBox(kTurnX - 1, kTurnY - 1, kTurnX + 1, kTurnY + 1);
  SetPenColor(Rgb(255, 240, 160));
  Align(0, 2);
  for (std::uint16_t step = 0; step < 8; ++step) {
    SelectTextFont(Font(kArial), static_cast<std::uint16_t>(45 * step), 15);
    MovePen(kTurnX, kTurnY);
    DrawText(kLabels[step]);
  }
}

}  // namespace

bool OpenTextWindow() {
  std::int16_t driver = DriverDesktop;
  std::int16_t mode = Mode640x480;
  OpenGraphics(driver, mode, kTextCaption);
  return GraphicsOpen();
}

void DrawTextSamples() {
  SetBackgroundColor(kNight);
  ClearScreen();
  DrawTitle();
  DrawFaces();
  DrawSizes();
  DrawStyles();
  DrawSpacing();
  DrawAlignment();
  DrawDirections();
}

int RunTextExample(std::FILE* errors) {
  if (!OpenTextWindow()) {
    const std::string_view why = ResultMessage(LastResult());
    std::fprintf(errors, "text: cannot open the %.*s window: %.*s\n",
                 static_cast<int>(kTextCaption.size()), kTextCaption.data(),
                 static_cast<int>(why.size()), why.data());
    return 1;
  }
  DrawTextSamples();
  NextKey();
  CloseGraphics();
  return 0;
}

}  // namespace tavlo::examples
