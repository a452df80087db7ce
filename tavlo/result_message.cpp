// What each result code means, and why the window system failed, in words for a person.

#include <cstdint>
#include <string>
#include <string_view>

#include <tavlo/graphics.h>

#include "platform/windows/window_system.h"

namespace tavlo {

// Each listed result code maps to a fixed phrase; any other value, including a negative one, falls
// to the default. The views refer to string literals, so callers may keep them for the whole
// program run.
std::string_view ResultMessage(std::int16_t result) {
  switch (result) {
    case ResultOk:
      return "done";
    case ResultNotOpen:
      return "no graphics window is open";
    case ResultBadDriver:
      return "the driver is not available";
    case ResultBadMode:
      return "the screen cannot hold a window of that mode, or it would take too much memory";
    case ResultNoWindow:
      return "no window could be made";
    // InstallFont sets this code both when the family enumeration reports no font and when all 15
    // face slots are taken.
    case ResultFontNotFound:
      return "a font family is not installed, or the face table is full";
    case ResultNoFont:
      return "the text style names no installed face";
    case ResultBadParameter:
      return "an argument is out of range";
    case ResultNoPalette:
      return "the palette could not be set";
    case ResultNoOpenGL:
      return "OpenGL is not available";
    case ResultAlreadyOpen:
      return "a graphics window is already open";
    default:
      return "unknown result";
  }
}

// Returned as an owning std::string.
std::string WindowSystemError() { return platform::WindowSystemError(); }

}  // namespace tavlo
