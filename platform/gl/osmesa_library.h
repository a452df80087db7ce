#pragma once

// Mesa's off-screen OpenGL renderer, loaded at run time so that a program runs where it is
// missing: OpenGL is then unavailable and everything else works.

extern "C" {
struct osmesa_context;
}

namespace tavlo::platform {

// The few entry points of the renderer that the rendering contexts use, with their C types.
struct OsMesaEntryPoints {
  osmesa_context* (*create_context_ext)(unsigned format, int depth_bits, int stencil_bits,
                                        int accum_bits, osmesa_context* share_list);
  void (*destroy_context)(osmesa_context* context);
  unsigned char (*make_current)(osmesa_context* context, void* buffer, unsigned type, int width,
                                int height);
  osmesa_context* (*current_context)();
  void (*flush)();
  void (*finish)();
};

// Renderer constants, as its header defines them.
inline constexpr unsigned kOsMesaBgra = 0x1;
inline constexpr unsigned kGlUnsignedByte = 0x1401;

// The renderer's entry points, or null when its library cannot be loaded or lacks one of them.
// The library is loaded on the first call and stays loaded until the process ends.
const OsMesaEntryPoints* OsMesa();
// OsMesa(), or null also when the window system is told to offer no OpenGL.
const OsMesaEntryPoints* AvailableOsMesa();

}  // namespace tavlo::platform
