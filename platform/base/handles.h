#pragma once

#include <cstdint>

namespace tavlo::platform {

// A handle to a drawing object; 0 is no object. The tag keeps pens, brushes and the rest apart at
// compile time. What the 64 bits say is the object table's business (platform/objects).
template <class Tag>
struct Handle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend constexpr bool operator==(Handle, Handle) = default;
};
using PenHandle = Handle<struct PenTag>;
using BrushHandle = Handle<struct BrushTag>;
using FontHandle = Handle<struct FontTag>;
using RegionHandle = Handle<struct RegionTag>;
using BitmapHandle = Handle<struct BitmapTag>;
using PaletteHandle = Handle<struct PaletteTag>;

}  // namespace tavlo::platform
