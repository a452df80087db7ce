#pragma once

// The font catalogue: which font families this machine has, and which font file stands behind a
// logical font. Built on fontconfig, started on first use and kept for the life of the process;
// a process sees one set of fonts. Every function is safe to call from any thread.
//
// Family names are single-byte text (Windows-1252 above 127) that ends at the first zero byte
// and is cut to 31 characters. A family exists when fontconfig lists a font whose family name is
// that name, case aside; fontconfig's substitutions do not count ("No Such Family" does not
// exist although fontconfig would match it with some font). The four built-in families stand
// for the metric-compatible Liberation families and exist only when those are installed:
// "Courier New" for Liberation Mono, "Times New Roman" for Liberation Serif, and both "Arial"
// and "MS Sans Serif" for Liberation Sans, the proportional sans-serif of the set.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/objects/objects.h"

namespace tavlo::platform {

inline constexpr std::size_t kMaxFamilyNameLength = 31;

// Called with one font of a family: the family's name, the font's weight and whether it is
// italic. Returning 0 ends the enumeration.
using FontFoundCallback = std::int32_t (*)(const FontRecord& font, std::intptr_t user);

// Calls `found` once for each font of the family `name`, in the same order every time, until it
// returns 0; not at all when no such family exists.
void EnumerateFontFamily(std::string_view name, FontFoundCallback found, std::intptr_t user);
// Whether EnumerateFontFamily would report a font.
bool FontFamilyExists(std::string_view name);

// A face in a font file, as FreeType opens it, and what drawing must add to it.
struct FontFile {
  std::string path;
  std::int32_t index = 0;         // face index within the file
  bool synthetic_bold = false;    // bold asked for, and the family has no bold face
  bool synthetic_italic = false;  // italic asked for, and the family has no slanted face
  friend bool operator==(const FontFile&, const FontFile&) = default;
};

// The face of the font's family (its face name) nearest to the font: slant first, then weight
// (weights are taken between 1 and 1000), then width; nothing when the family does not exist.
std::optional<FontFile> FindFontFile(const FontRecord& font);

}  // namespace tavlo::platform
