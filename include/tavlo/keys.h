#pragma once

// The keyboard unit: the graphics window's keys as a queue of one-byte codes. A key with a
// character is its character code; a key without one is a zero followed by a second code.

#include <cstdint>

namespace tavlo {

// The second codes: a key without a character is queued as 0 and then one of these (the keys
// alone; Shift, Control and Alt give other codes). The close box, like Alt+F4, queues 0 and
// KeyClose.
inline constexpr std::uint8_t KeyF1 = 59;
inline constexpr std::uint8_t KeyF2 = 60;
inline constexpr std::uint8_t KeyF3 = 61;
inline constexpr std::uint8_t KeyF4 = 62;
inline constexpr std::uint8_t KeyF5 = 63;
inline constexpr std::uint8_t KeyF6 = 64;
inline constexpr std::uint8_t KeyF7 = 65;
inline constexpr std::uint8_t KeyF8 = 66;
inline constexpr std::uint8_t KeyF9 = 67;
inline constexpr std::uint8_t KeyF10 = 68;
inline constexpr std::uint8_t KeyF11 = 133;
inline constexpr std::uint8_t KeyF12 = 134;
inline constexpr std::uint8_t KeyHome = 71;
inline constexpr std::uint8_t KeyArrowUp = 72;
inline constexpr std::uint8_t KeyPageUp = 73;
inline constexpr std::uint8_t KeyArrowLeft = 75;
inline constexpr std::uint8_t KeyArrowRight = 77;
inline constexpr std::uint8_t KeyEnd = 79;
inline constexpr std::uint8_t KeyArrowDown = 80;
inline constexpr std::uint8_t KeyPageDown = 81;
inline constexpr std::uint8_t KeyInsert = 82;
inline constexpr std::uint8_t KeyDelete = 83;
inline constexpr std::uint8_t KeyClose = 107;

// True when a code is queued. Codes left from a closed window still count.
bool KeyWaiting();
// Waits for the next code and removes it; 0 at once, removing nothing, when no graphics window
// is open.
std::uint8_t NextKey();
// Sleeps the calling thread.
void Pause(std::uint16_t milliseconds);

}  // namespace tavlo
