// The pixel formats that device contexts offer for OpenGL rendering.
#include "platform/gl/pixel_format.h"

#include "platform/gl/osmesa_library.h"

namespace tavlo::platform {
namespace {

constexpr int kWindowFormat = 1;
constexpr int kBitmapFormat = 2;

// The renderer draws 8 bits a channel; OSMesa gives at most 24 depth bits, asking for more.
constexpr std::uint8_t kColorBits = 24;
constexpr std::uint8_t kDepthBits = 24;

// A dc with a window surface gets format 1 and any other gets 2, so each dc offers exactly one
// number, chosen by what it draws on.
int FormatOf(const DeviceContext& dc) {
  return dc.window_surface() ? kWindowFormat : kBitmapFormat;
}

}  // namespace

int ChoosePixelFormat(const DeviceContext& dc, const PixelFormatDescriptor& wanted) {
  if (AvailableOsMesa() == nullptr) return 0;
  if (wanted.size != kPixelFormatDescriptorSize || wanted.version != 1) return 0;
  if ((wanted.flags & kPfdSupportOpenGL) == 0) return 0;
  if (wanted.pixel_type != kPfdTypeRgba || wanted.layer_type != kPfdMainPlane) return 0;
  const int format = FormatOf(dc);
  // Each kind refuses the other's target: a window dc refuses a bitmap request, and a memory dc
  // refuses a window request. The double-buffer flag is never checked, so it does not stop a
  // match.
  const std::uint32_t refused = format == kWindowFormat ? kPfdDrawToBitmap : kPfdDrawToWindow;
  if ((wanted.flags & refused) != 0) return 0;
  return format;
}

bool SetPixelFormat(DeviceContext& dc, int format, const PixelFormatDescriptor& /*wanted*/) {
  if (AvailableOsMesa() == nullptr || format != FormatOf(dc)) return false;
  // A dc keeps its first format. Setting the same number again returns true and changes nothing.
  if (dc.pixel_format() != 0 && dc.pixel_format() != format) return false;
  dc.set_pixel_format(format);
  return true;
}

std::optional<PixelFormatDescriptor> DescribePixelFormat(const DeviceContext& dc, int format) {
  if (format != FormatOf(dc)) return std::nullopt;
  PixelFormatDescriptor described;
  // The bitmap format also carries kPfdSupportGdi, because | binds tighter than ?:, and the window
  // format lacks it.
  described.flags =
      kPfdSupportOpenGL |
      (format == kWindowFormat ? kPfdDrawToWindow : kPfdDrawToBitmap | kPfdSupportGdi);
  described.color_bits = kColorBits;
  described.depth_bits = kDepthBits;
  return described;
}

}  // namespace tavlo::platform
