#pragma once

// Pixel formats: what a device context must offer before an OpenGL rendering context can be made
// for it. A window context offers one format that renders to the window, a memory context one
// that renders to its selected bitmap; both render RGBA with a 24-bit depth buffer, the deepest
// that the renderer gives.

#include <cstdint>
#include <optional>

#include "platform/drawing/device_context.h"

namespace tavlo::platform {

// Descriptor flags.
inline constexpr std::uint32_t kPfdDoubleBuffer = 0x00000001;
inline constexpr std::uint32_t kPfdDrawToWindow = 0x00000004;
inline constexpr std::uint32_t kPfdDrawToBitmap = 0x00000008;
inline constexpr std::uint32_t kPfdSupportGdi = 0x00000010;
inline constexpr std::uint32_t kPfdSupportOpenGL = 0x00000020;
// Pixel types and layers.
inline constexpr std::uint8_t kPfdTypeRgba = 0;
inline constexpr std::uint8_t kPfdTypeColorIndex = 1;
inline constexpr std::uint8_t kPfdMainPlane = 0;

inline constexpr std::uint16_t kPixelFormatDescriptorSize = 40;

// What a caller asks of a pixel format, or what a format gives.
struct PixelFormatDescriptor {
  std::uint16_t size = kPixelFormatDescriptorSize;
  std::uint16_t version = 1;
  std::uint32_t flags = 0;
  std::uint8_t pixel_type = kPfdTypeRgba;
  std::uint8_t color_bits = 0;
  std::uint8_t depth_bits = 0;
  std::uint8_t layer_type = kPfdMainPlane;
  friend constexpr bool operator==(const PixelFormatDescriptor&,
                                   const PixelFormatDescriptor&) = default;
};

// The number (from 1) of the context's format that best matches `wanted`; 0 when none can serve
// it: OpenGL is unavailable, the descriptor is not of size 40 and version 1, it asks for no
// OpenGL, for colour-index pixels or another layer, or for a window on a memory context or a
// bitmap on a window context. A request for double buffering gets the single-buffered format,
// whose pictures appear when the renderer is flushed.
int ChoosePixelFormat(const DeviceContext& dc, const PixelFormatDescriptor& wanted);
// Gives the context that format. False when the number is not one that ChoosePixelFormat offers
// for this context, or the context already has another format.
bool SetPixelFormat(DeviceContext& dc, int format, const PixelFormatDescriptor& wanted);
// What a format of this context gives; nothing for a number it does not offer.
std::optional<PixelFormatDescriptor> DescribePixelFormat(const DeviceContext& dc, int format);

}  // namespace tavlo::platform
