#pragma once

// Expected pictures for the OpenGL tests, made by Mesa's off-screen renderer itself: the same
// drawing commands in a context of the test's own, into a buffer of the test's own, on a thread
// of its own so that no context of the library's is disturbed.

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/drawing/surface.h"
#include "tests/gl/nearest_entry.h"

namespace tavlo::testing {

// The picture that `draw` makes on a width by height framebuffer, as a 32-bit surface.
inline std::shared_ptr<platform::Surface> RenderedByMesa(int width, int height,
                                                         const std::function<void()>& draw) {
  std::vector<std::uint32_t> bottom_up(static_cast<std::size_t>(width) * height);
  std::thread([&] {
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, nullptr);
    if (context == nullptr) return;
    OSMesaMakeCurrent(context, bottom_up.data(), GL_UNSIGNED_BYTE, width, height);
    draw();
    glFinish();
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(context);
  }).join();
  auto picture = platform::Surface::Create(width, height, 32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t from_bottom = static_cast<std::size_t>(height - 1 - y) * width + x;
      picture->SetPixelAt(x, y, bottom_up[from_bottom] & 0x00FFFFFFu);
    }
  }
  return picture;
}

// A scene that tells rows, columns and colours apart: a clear colour and a triangle shaded from
// three corners, its right angle at the lower left.
inline void DrawScene() {
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex2f(-0.9f, -0.9f);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex2f(0.5f, -0.9f);
  glColor3f(1.0f, 1.0f, 1.0f);
  glVertex2f(-0.9f, 0.7f);
  glEnd();
}

// Another scene, plainly different from the first.
inline void DrawOtherScene() {
  glClearColor(0.9f, 0.1f, 0.3f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glColor3f(0.0f, 0.0f, 1.0f);
  glVertex2f(0.9f, 0.9f);
  glColor3f(1.0f, 1.0f, 0.0f);
  glVertex2f(-0.2f, 0.9f);
  glColor3f(0.0f, 1.0f, 1.0f);
  glVertex2f(0.9f, -0.5f);
  glEnd();
}

// The picture on a paletted surface of `table`: each pixel the first nearest entry.
inline std::shared_ptr<platform::Surface> NearestEntries(
    const platform::Surface& rgb, int bits_per_pixel,
    const std::vector<platform::ColorTableEntry>& table) {
  auto picture = platform::Surface::Create(rgb.width(), rgb.height(), bits_per_pixel,
                                           static_cast<int>(table.size()));
  picture->SetColorTable(0, table);
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) {
      picture->SetPixelAt(x, y, FirstNearestEntry(table, rgb.RgbAt(x, y)));
    }
  }
  return picture;
}

// A picture as RGB words, as a window shows a page through its colour table.
inline std::shared_ptr<platform::Surface> AsRgb(const platform::Surface& picture) {
  auto rgb = platform::Surface::Create(picture.width(), picture.height(), 32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) rgb->SetPixelAt(x, y, picture.RgbAt(x, y));
  }
  return rgb;
}

}  // namespace tavlo::testing
