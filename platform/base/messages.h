#pragma once

// Windows, their procedures and the messages they receive.

#include <cstdint>

namespace tavlo::platform {

using WindowHandle = std::uint32_t;  // 0 is no window
using WindowProcedure = std::int32_t (*)(WindowHandle window, std::uint32_t message,
                                         std::uint32_t wparam, std::int32_t lparam);

// Which of Shift, Control and Alt were held when an input message was made.
struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
  friend constexpr bool operator==(KeyModifiers, KeyModifiers) = default;
};

// A message as a window thread fetches it, with the modifiers held when it was made.
struct Message {
  WindowHandle window = 0;
  std::uint32_t message = 0;
  std::uint32_t wparam = 0;
  std::int32_t lparam = 0;
  KeyModifiers modifiers;
};

// Window message numbers: the values of the desktop system whose window procedures this window
// system serves, so that procedures and hooks written for it read them unchanged.
inline constexpr std::uint32_t kMsgCreate = 0x0001;
inline constexpr std::uint32_t kMsgDestroy = 0x0002;
inline constexpr std::uint32_t kMsgPaint = 0x000F;
inline constexpr std::uint32_t kMsgClose = 0x0010;
inline constexpr std::uint32_t kMsgQuit = 0x0012;
inline constexpr std::uint32_t kMsgEraseBackground = 0x0014;
inline constexpr std::uint32_t kMsgKeyDown = 0x0100;
inline constexpr std::uint32_t kMsgKeyUp = 0x0101;
inline constexpr std::uint32_t kMsgChar = 0x0102;
inline constexpr std::uint32_t kMsgSysKeyDown = 0x0104;
inline constexpr std::uint32_t kMsgSysKeyUp = 0x0105;
inline constexpr std::uint32_t kMsgSysChar = 0x0106;
inline constexpr std::uint32_t kMsgMouseMove = 0x0200;
inline constexpr std::uint32_t kMsgLeftButtonDown = 0x0201;
inline constexpr std::uint32_t kMsgLeftButtonUp = 0x0202;
inline constexpr std::uint32_t kMsgLeftButtonDoubleClick = 0x0203;
inline constexpr std::uint32_t kMsgRightButtonDown = 0x0204;
inline constexpr std::uint32_t kMsgRightButtonUp = 0x0205;
inline constexpr std::uint32_t kMsgRightButtonDoubleClick = 0x0206;
inline constexpr std::uint32_t kMsgMiddleButtonDown = 0x0207;
inline constexpr std::uint32_t kMsgMiddleButtonUp = 0x0208;
inline constexpr std::uint32_t kMsgMiddleButtonDoubleClick = 0x0209;
inline constexpr std::uint32_t kMsgMouseWheel = 0x020A;
inline constexpr std::uint32_t kMsgUser = 0x0400;

// A mouse message's wparam: the buttons held once it happened, and Shift and Control; a wheel
// message has the turn above them, in steps of kWheelNotch a notch, positive away from the user.
inline constexpr std::uint32_t kMouseLeftButton = 0x0001;
inline constexpr std::uint32_t kMouseRightButton = 0x0002;
inline constexpr std::uint32_t kMouseShift = 0x0004;
inline constexpr std::uint32_t kMouseControl = 0x0008;
inline constexpr std::uint32_t kMouseMiddleButton = 0x0010;
inline constexpr std::int32_t kWheelNotch = 120;

// A mouse message's lparam: x in the low 16 bits and y in the high 16 bits, each as a 16-bit
// two's-complement number.
constexpr std::int32_t PackMousePosition(std::int32_t x, std::int32_t y) {
  const std::uint32_t packed =
      (static_cast<std::uint32_t>(x) & 0xFFFF) | (static_cast<std::uint32_t>(y) & 0xFFFF) << 16;
  return static_cast<std::int32_t>(packed);
}

// A wheel message's wparam: the turn (16 bits, two's complement) above the flags.
constexpr std::uint32_t PackWheel(std::int32_t delta, std::uint32_t flags) {
  return (static_cast<std::uint32_t>(delta) & 0xFFFF) << 16 | (flags & 0xFFFF);
}

}  // namespace tavlo::platform
