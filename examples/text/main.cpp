// Text: the four built-in faces at a few sizes, styles and directions, in a window that waits for
// a key.
//
// A font is chosen with SelectTextFont(font word, direction, size). The font word holds the face
// (slots 0 to 3 are the built-in faces), the weight step, underline and italic; the direction
// turns the text counter-clockwise, in degrees; sizes 1 to 5 are 8 to 40 pixels high, larger
// sizes are pixels. DrawText draws at the current position and moves it past the text, so that
// pieces in different fonts follow on from each other. Text is in the pen colour.
//
// On the 640 by 480 window, from the top: the title (rows 8 to 56); each face, its name from
// column 16 and a sample from column 210, on rows 66, 96, 126 and 156, 22 pixels high; the sizes
// on a base line at row 246 (columns 16 to 400); the styles on a base line at row 288; the
// spacing from row 312; text left of, centred on and right of a guide at column 170 (rows 344 to
// 472); and eight directions turning around (512, 396).

#include <array>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include <tavlo/graphics.h>
#include <tavlo/keys.h>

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

// With DriverDesktop a colour value is an RGB value, red in the lowest byte.
constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return red | green << 8 | blue << 16;
}

constexpr std::uint32_t kNight = Rgb(16, 24, 48);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);

// Alignment: horizontal 0 left, 1 centre, 2 right of the current position; vertical 0 top,
// 1 bottom, 2 base line at it.
void Align(std::uint16_t horizontal, std::uint16_t vertical) {
  tavlo::SetTextAlignment(horizontal, vertical);
}

void DrawTitle() {
  tavlo::SetPenColor(kWhite);
  tavlo::SelectTextFont(Font(kArial, 1), 0, 36);
  Align(0, 0);
  tavlo::MovePen(16, 10);
  tavlo::DrawText("Text in Tavlo");
  tavlo::SetPenColor(Rgb(200, 200, 220));
  tavlo::SelectTextFont(Font(kTimesNewRoman, 0, 0, 1), 0, 18);
  Align(2, 2);
  tavlo::MovePen(624, 48);
  tavlo::DrawText("faces, sizes, styles and directions");
}

// Each built-in face: its name, and a sample with a few bytes above 127, since text is
// Windows-1252: \xC4 is Ä, \x80 the euro sign.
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
    tavlo::SetPenColor(row.color);
    tavlo::SelectTextFont(Font(row.face), 0, 22);
    tavlo::MovePen(16, y);
    tavlo::DrawText(row.name);
    tavlo::MovePen(210, y);
    tavlo::DrawText("Sphinx of quartz 0123 \xC4\xE9\xEE\xF8\xFC \x80");
    y = static_cast<std::int16_t>(y + 30);
  }
}

// Sizes 1 to 5, one after another on one base line.
void DrawSizes() {
  constexpr std::array<std::string_view, 5> kLabels = {"8px ", "16px ", "24px ", "32px ", "40px"};
  tavlo::SetPenColor(Rgb(255, 190, 120));
  Align(0, 2);
  tavlo::MovePen(16, 246);
  for (std::uint16_t size = 1; size <= 5; ++size) {
    tavlo::SelectTextFont(Font(kTimesNewRoman), 0, size);
    tavlo::DrawText(kLabels[size - 1]);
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
  tavlo::SetPenColor(kWhite);
  Align(0, 2);
  tavlo::MovePen(16, 288);
  for (const Piece& piece : kPieces) {
    tavlo::SelectTextFont(piece.font, 0, 20);
    tavlo::DrawText(piece.text);
  }
}

// Extra pixels after each character; extra pixels spread over the spaces; and an opaque cell in
// the background colour (mix modes 16 and up).
void DrawSpacing() {
  tavlo::SetPenColor(Rgb(170, 200, 255));
  tavlo::SelectTextFont(Font(kCourierNew), 0, 16);
  Align(0, 0);
  tavlo::MovePen(16, 312);
  tavlo::SetCharSpacing(6, 0);
  tavlo::DrawText("extra 6");
  tavlo::SetCharSpacing(0, 60);
  tavlo::DrawText("  60 over these spaces ");
  tavlo::SetCharSpacing(0, 0);
  tavlo::SetBackgroundColor(Rgb(255, 210, 80));
  tavlo::SetPenColor(kNight);
  tavlo::SetMixMode(16);
  tavlo::DrawText(" opaque cell ");
  tavlo::SetMixMode(0);
  tavlo::SetBackgroundColor(kNight);
}

// A guide line, and text starting at it, centred on it and ending at it.
void DrawAlignment() {
  tavlo::SetFill(tavlo::FillSolid, Rgb(90, 100, 130));
  tavlo::FillBox(170, 348, 170, 468);
  tavlo::SetPenColor(kWhite);
  tavlo::SelectTextFont(Font(kArial), 0, 18);
  constexpr std::array<std::string_view, 3> kTexts = {"starts here", "centred here", "ends here"};
  for (std::uint16_t horizontal = 0; horizontal < 3; ++horizontal) {
    Align(horizontal, 0);
    tavlo::MovePen(170, static_cast<std::int16_t>(356 + 40 * horizontal));
    tavlo::DrawText(kTexts[horizontal]);
  }
}

// Every eighth of a turn from one point; \xB0 is the degree sign.
void DrawDirections() {
  constexpr std::int16_t kX = 512;
  constexpr std::int16_t kY = 396;
  constexpr std::array<std::string_view, 8> kLabels = {
      "     0\xB0",   "     45\xB0",  "     90\xB0",  "     135\xB0",
      "     180\xB0", "     225\xB0", "     270\xB0", "     315\xB0"};
  tavlo::SetFill(tavlo::FillSolid, Rgb(255, 120, 80));
  tavlo::FillBox(kX - 1, kY - 1, kX + 1, kY + 1);
  tavlo::SetPenColor(Rgb(255, 240, 160));
  Align(0, 2);
  for (std::uint16_t step = 0; step < 8; ++step) {
    tavlo::SelectTextFont(Font(kArial), static_cast<std::uint16_t>(45 * step), 15);
    tavlo::MovePen(kX, kY);
    tavlo::DrawText(kLabels[step]);
  }
}

}  // namespace

int main() {
  std::int16_t driver = tavlo::DriverDesktop;
  std::int16_t mode = tavlo::Mode640x480;
  tavlo::OpenGraphics(driver, mode, "TEXT");
  if (!tavlo::GraphicsOpen()) {
    const std::string_view why = tavlo::ResultMessage(tavlo::LastResult());
    std::fprintf(stderr, "text: no window: %.*s\n", static_cast<int>(why.size()), why.data());
    return 1;
  }

  tavlo::SetBackgroundColor(kNight);
  tavlo::ClearScreen();
  DrawTitle();
  DrawFaces();
  DrawSizes();
  DrawStyles();
  DrawSpacing();
  DrawAlignment();
  DrawDirections();

  // Any key, or the close box, ends it.
  tavlo::NextKey();
  tavlo::CloseGraphics();
  return 0;
}
