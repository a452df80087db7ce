#pragma once

// Tavlo: a window of the program's own with a drawing surface, four off-screen pages, a palette
// of up to 256 entries, filled boxes, outlines, a viewport, and text in the system's fonts. Every
// operation runs on the program's thread, returns nothing unless it answers a question, and leaves
// its outcome in LastResult().

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavlo {

// Result codes, read with LastResult().
inline constexpr std::int16_t ResultOk = 0;
inline constexpr std::int16_t ResultNotOpen = -1;
inline constexpr std::int16_t ResultBadDriver = -2;
inline constexpr std::int16_t ResultBadMode = -3;
inline constexpr std::int16_t ResultNoWindow = -4;
inline constexpr std::int16_t ResultFontNotFound = -5;
inline constexpr std::int16_t ResultNoFont = -6;
inline constexpr std::int16_t ResultBadParameter = -7;
inline constexpr std::int16_t ResultNoPalette = -8;
inline constexpr std::int16_t ResultNoOpenGL = -9;
inline constexpr std::int16_t ResultAlreadyOpen = -10;

// A few words on what a result code means, for messages to a person.
std::string_view ResultMessage(std::int16_t result);
// Why the window system last failed, in one line of its own words: why no window could be made
// (ResultNoWindow from OpenGraphics), or that the display went away under an open window
// (ResultNoWindow from CloseGraphics). Empty when nothing has failed since the last window was
// made. Needs no window and leaves LastResult() alone.
std::string WindowSystemError();

// Driver codes: the colour depth of the pages.
inline constexpr std::int16_t DetectDriver = 0;   // becomes DriverDesktop with ModeDefaultWindow
inline constexpr std::int16_t Driver1Bit = 1;     // 2-entry palette
inline constexpr std::int16_t Driver4Bit = 2;     // 16-entry palette
inline constexpr std::int16_t Driver8Bit = 3;     // 256-entry palette
inline constexpr std::int16_t DriverDesktop = 9;  // the desktop's depth; colours are RGB values

// Mode codes: the client size of the window.
inline constexpr std::int16_t Mode320x200 = 1;
inline constexpr std::int16_t Mode640x200 = 2;
inline constexpr std::int16_t Mode640x350 = 3;
inline constexpr std::int16_t Mode640x480 = 4;
inline constexpr std::int16_t Mode720x350 = 5;
inline constexpr std::int16_t Mode800x600 = 6;
inline constexpr std::int16_t Mode1024x768 = 7;
inline constexpr std::int16_t Mode1280x1024 = 8;
inline constexpr std::int16_t ModeDefaultWindow = 10;  // size and place chosen by the system
inline constexpr std::int16_t ModeScreenWindow = 11;   // framed, covering the screen
inline constexpr std::int16_t ModeFullScreen = 12;     // frameless, covering the screen
inline constexpr std::int16_t ModeCustom = 13;         // CustomWidth by CustomHeight

// The most memory a window may take: four pages of its client size at the driver's depth (rows
// padded to 4 bytes) and one 32-bit picture of the client area for the screen. An opening that
// would take more leaves ResultBadMode before anything is made. 768 MiB lets every mode open in
// every driver on screens up to 8192 by 4320 (8K); only DriverDesktop windows larger than that
// meet the limit.
inline constexpr std::uint64_t WindowMemoryLimit = std::uint64_t{768} * 1024 * 1024;

using WindowHandle = std::uint32_t;
// A procedure that receives the graphics window's messages on the window thread. What it shares
// with the program's thread must be atomic or guarded by a lock.
using WindowHook = std::int32_t (*)(WindowHandle window, std::uint32_t message,
                                    std::uint32_t wparam, std::int32_t lparam);

// Hook slots: the keyboard hook gets key, character, close, create and destroy messages; the
// mouse hook gets mouse, create and destroy messages. Both are empty at program start.
extern std::atomic<WindowHook> KeyboardHook;
extern std::atomic<WindowHook> MouseHook;
// Message numbers that the hooks receive: both hooks get MessageCreate once the window exists
// and MessageDestroy as it goes; the mouse hook gets the mouse messages.
inline constexpr std::uint32_t MessageCreate = 0x0001;
inline constexpr std::uint32_t MessageDestroy = 0x0002;
inline constexpr std::uint32_t MessageMouseMove = 0x0200;
inline constexpr std::uint32_t MessageLeftButtonDown = 0x0201;
inline constexpr std::uint32_t MessageLeftButtonUp = 0x0202;
inline constexpr std::uint32_t MessageRightButtonDown = 0x0204;
inline constexpr std::uint32_t MessageRightButtonUp = 0x0205;
inline constexpr std::uint32_t MessageMiddleButtonDown = 0x0207;
inline constexpr std::uint32_t MessageMiddleButtonUp = 0x0208;
inline constexpr std::uint32_t MessageMouseWheel = 0x020A;

// The flags of a mouse message, as MouseButtons gives them: the buttons held once the message
// happened (a button-down message includes its button, a button-up message no longer does), and
// Shift and Control when they are held.
inline constexpr std::uint32_t MouseLeftButton = 0x0001;
inline constexpr std::uint32_t MouseRightButton = 0x0002;
inline constexpr std::uint32_t MouseShift = 0x0004;
inline constexpr std::uint32_t MouseControl = 0x0008;
inline constexpr std::uint32_t MouseMiddleButton = 0x0010;

// Where a mouse message happened, from its lparam: the column and the row in the client area,
// (0, 0) at its top-left corner, whatever the viewport. While a button is held the mouse may be
// outside the window, and then the numbers are negative or past the last column or row.
constexpr std::int16_t MouseX(std::int32_t lparam) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(lparam) & 0xFFFF);
}
constexpr std::int16_t MouseY(std::int32_t lparam) {
  return static_cast<std::int16_t>(static_cast<std::uint32_t>(lparam) >> 16);
}
// The flags above, from a mouse message's wparam.
constexpr std::uint32_t MouseButtons(std::uint32_t wparam) { return wparam & 0xFFFF; }
// How far the wheel turned, from a MessageMouseWheel's wparam: 120 a notch, positive away from
// the user.
constexpr std::int16_t MouseWheelDelta(std::uint32_t wparam) {
  return static_cast<std::int16_t>(wparam >> 16);
}

// Set when the window's close box is used; cleared by each successful OpenGraphics.
extern std::atomic<bool> CloseRequested;
// The client size for ModeCustom; the library never writes them.
extern std::int32_t CustomWidth;
extern std::int32_t CustomHeight;

// --- The window ---

// Opens the graphics window on a thread of its own and returns once it exists and is shown.
// A driver of 0 on entry is replaced by 9 and the mode by 10 in the caller's variables;
// otherwise neither is written. An empty caption titles the window "Tavlo 1.1". Works from any
// thread, static constructors included. ResultNoWindow when the window system made no window
// (WindowSystemError() says why).
void OpenGraphics(std::int16_t& driver, std::int16_t& mode, std::string_view caption);
// Destroys the window and returns once its thread has ended. When the display went away under
// the window (its close request then queued 0, 107 like the close box), leaves ResultNoWindow.
void CloseGraphics();
// True from the end of the window's creation until CloseGraphics starts.
bool GraphicsOpen();
std::int16_t LastResult();
// The last column and row of the surface (639 and 479 for Mode640x480); those of the last
// window after a close, 0 before the first.
std::int16_t LastColumn();
std::int16_t LastRow();
// Gives DriverDesktop and ModeDefaultWindow.
void DetectGraphics(std::int16_t& driver, std::int16_t& mode);

// --- Colours, palettes and pages ---

// A whole palette: `size` entries (1 to 256) of RGB colour values, red in the low byte.
struct PaletteRecord {
  std::uint16_t size = 0;
  std::array<std::uint32_t, 256> colors{};
};

// In the palette drivers each named colour is the index of the entry nearest to its RGB value;
// in DriverDesktop it is the RGB value. 12 is black and 250 is white. All 0 until the first
// window opens.
extern std::array<std::uint32_t, 256> NamedColor;

// The platform colour of a colour value: in the palette drivers a reference to entry
// (value modulo the palette size), in DriverDesktop the RGB value itself.
std::uint32_t ToDeviceColor(std::uint32_t color);
// Fills `record` with the current driver's default palette; colours beyond its size stay as
// they were.
void GetDefaultPalette(PaletteRecord& record);
void SetWholePalette(const PaletteRecord& record);
// Only the low 8 bits of each component count.
void SetPaletteEntry(std::uint16_t index, std::uint16_t red, std::uint16_t green,
                     std::uint16_t blue);
// Pages are 0 to 3; any other number selects page 0.
void SetDrawPage(std::uint16_t page);
void SetShownPage(std::uint16_t page);

// --- Viewport, current position and aspect ---

// Drawing coordinates become relative to (x1, y1); with `clip` nothing is drawn outside the
// rectangle (both edges included). Crossed corners leave ResultBadParameter.
void SetViewportRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool clip);
void MovePen(std::int16_t x, std::int16_t y);
// 10000 stands for 1.0. Needs no window and leaves LastResult() alone.
void SetAspectValues(std::uint16_t aspect_x, std::uint16_t aspect_y);

// --- Fills and boxes ---

// Fill patterns for SetFill.
inline constexpr std::uint16_t FillBackground = 0;  // solid, in the background colour
inline constexpr std::uint16_t FillSolid = 1;
inline constexpr std::uint16_t FillHorizontal = 2;
inline constexpr std::uint16_t FillVertical = 3;
inline constexpr std::uint16_t FillCross = 4;
inline constexpr std::uint16_t FillRisingDiagonal = 5;
inline constexpr std::uint16_t FillFallingDiagonal = 6;
inline constexpr std::uint16_t FillDiagonalCross = 7;
inline constexpr std::uint16_t FillUser = 8;  // the SetUserFill pattern
inline constexpr std::uint16_t FillHollow = 9;

void SetFill(std::uint16_t pattern, std::uint32_t color);
// Row r of the 8 by 8 tile is byte r, bit 7 the leftmost column; set bits take `color`, clear
// bits the background colour of this moment. Selects pattern 8.
void SetUserFill(std::array<std::uint8_t, 8> pattern, std::uint32_t color);
// Fills columns x1 to x2 and rows y1 to y2, both ends included, in any corner order.
void FillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void SetBackgroundColor(std::uint32_t color);
// Paints the viewport in the background colour and moves the pen to its origin.
void EraseViewport();
// Paints the whole draw page in the background colour.
void ClearScreen();

// --- Pen drawing ---

// The pen's colour, which is also the text colour. Recorded even without a window.
void SetPenColor(std::uint32_t color);
// Line styles for SetPenStyle; 5 and 6 draw nothing, 7 and above are refused.
inline constexpr std::uint16_t LineSolid = 0;
inline constexpr std::uint16_t LineDotted = 1;
inline constexpr std::uint16_t LineDashDot = 2;
inline constexpr std::uint16_t LineDashed = 3;
inline constexpr std::uint16_t LineDashDotDot = 4;
inline constexpr std::uint16_t LineInvisible = 5;
// The bit pattern is recorded but does not change the pen.
void SetPenStyle(std::uint16_t style, std::uint16_t bit_pattern, std::uint16_t thickness);
// 0 to 31: the low four bits choose how the pen meets the pixels under it (0 copy, 1 exclusive
// or, 2 or, 3 and, ... 15 leave alone), bit 4 the opaque background mode for the gaps of styled
// lines and hatches. Anything else leaves ResultBadParameter.
void SetMixMode(std::int16_t mode);
// Sets one pixel to `color`, whatever the pen and the mix mode.
void PlotPixel(std::int16_t x, std::int16_t y, std::uint32_t color);
// Outlines the part of the ellipse around (x, y) from `start` to `end` degrees, counter-clockwise
// (0 points right, 90 up), with the pen and the mix mode; the radii are corrected by the aspect
// values. An aspect value of 0 draws nothing and leaves ResultBadParameter.
void DrawEllipseArc(std::int16_t x, std::int16_t y, std::uint16_t start, std::uint16_t end,
                    std::uint16_t x_radius, std::uint16_t y_radius);
// The whole ellipse DrawEllipseArc draws from 0 to 360 degrees with both radii `radius`.
void DrawCircle(std::int16_t x, std::int16_t y, std::uint16_t radius);

// --- Text ---
// Text is single-byte Windows-1252, drawn with the selected font in the pen colour. Its cell
// takes the background colour first when the mix mode's bit 4 (opaque background) is set; the
// rest of the mix mode does not apply. In the palette drivers a pixel takes the pen colour where
// a glyph covers at least half of it and is left alone elsewhere; in DriverDesktop the glyphs'
// edges blend with what is under them.

// Adds a font family of the system (at most 31 characters are kept; case does not matter) to the
// first free slot of the face table and returns the slot, or -1 with ResultFontNotFound when no
// such family exists or all 15 slots are filled. Slots 0 to 3 hold "Courier New", "MS Sans
// Serif", "Times New Roman" and "Arial" from each opening on.
std::int16_t InstallFont(std::string_view name);
// Font word: bits 0-3 the face slot (15 none), 4-7 the weight step s (weight 400 + 300 s), 8-11
// underline, 12-15 italic. Direction in degrees, counter-clockwise. Sizes 1 to 5 are 8 to 40
// pixels high; 0 lets the face choose; from 6 up a size is the height in pixels. A slot without
// a face leaves ResultNoFont and keeps the font.
void SelectTextFont(std::uint16_t font_word, std::uint16_t direction, std::uint16_t size);
// Horizontal 0 left, 1 centre, 2 right; vertical 0 top, 1 bottom, 2 baseline; text starts at and
// advances the current position. A code above 2 leaves ResultBadParameter.
void SetTextAlignment(std::uint16_t horizontal, std::uint16_t vertical);
// Extra pixels after every character, and extra pixels spread over the spaces of each text drawn
// (the first spaces take one more when they do not divide evenly).
void SetCharSpacing(std::uint16_t extra, std::uint16_t break_extra);

// The room a text takes: its width along its base line and the height of the font's cell, in
// pixels.
struct TextSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Draws `text` at the current position, placed there by the text alignment and turned by the
// font's direction; clipped by the viewport. The position then moves along the base line past
// the text's end (left alignment) or back to its start (right alignment), by the width that
// TextExtent gives, and wraps round like every coordinate; centred text leaves it where it is.
// Any length and any bytes; text off the surface draws nothing.
void DrawText(std::string_view text);
// The width DrawText would draw `text` in with the current font and spacing (character extra
// after each character, break extra over its spaces; up to 2147483647), and the font's cell
// height, whatever its direction. Nothing changes; no window gives {0, 0}.
TextSize TextExtent(std::string_view text);

// --- OpenGL ---

// Each opening prepares two OpenGL rendering contexts, one for the window and one for the draw
// page, and makes the page's current on the opening thread; without OpenGL it leaves
// ResultNoOpenGL and everything else works. The program calls OpenGL itself, on that thread. A
// picture reaches the page or the window when the program calls glFlush or glFinish (link
// Tavlo, then -lOSMesa); the whole page or window then shows OpenGL's picture.

// Makes the window's context current (`direct`) or the draw page's, on the calling thread; the
// page context renders into the page that is the draw page now. The viewport is kept. Leaves
// ResultNoOpenGL without the contexts and ResultNotOpen without a window.
void SetOpenGLMode(bool direct);

}  // namespace tavlo
