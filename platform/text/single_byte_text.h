#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavlo::platform {

// Single-byte text in the Windows-1252 code page as UTF-8. The five bytes that the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of that number.
std::string Utf8FromWindows1252(std::string_view text);
// The Unicode code point of one byte of such text.
char32_t CodePointOfWindows1252(std::uint8_t byte);

}  // namespace tavlo::platform
