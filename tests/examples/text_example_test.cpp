// The text example on the in-memory window system: the program runs until a key and ends with
// 0, says why when it gets no window, and its picture holds each group of samples where the
// example says, nothing elsewhere, and text turned all the way round.
//
// With TAVLO_EXAMPLE_PICTURES set to a folder, the picture test also writes text.png there (the
// README gallery's picture).

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <numbers>
#include <string>
#include <vector>

#include <tavlo/graphics.h>

#include "examples/text/text_example.h"
#include "platform/windows/headless/automation.h"
#include "tests/support/graphics_fixture.h"
#include "tests/tavlo/drawing_helpers.h"
#include "tools/png/png.h"

namespace tavlo::testing {
namespace {

using examples::kSampleAreas;
using namespace std::chrono_literals;

class TextExample : public GraphicsTest {};

TEST_F(TextExample, RunsUntilAKeyAndEndsWithZero) {
  // The program's thread is this one's helper; this thread is the person at the keyboard.
  std::future<int> program =
      std::async(std::launch::async, [] { return examples::RunTextExample(stderr); });
  const auto window =
      platform::headless::WaitForWindow(kPatience, std::string(examples::kTextCaption));
  ASSERT_TRUE(window.has_value()) << "no window titled " << examples::kTextCaption;
  EXPECT_EQ(window->client.Width(), 640);
  EXPECT_EQ(window->client.Height(), 480);
  ASSERT_TRUE(platform::headless::PostChar('q'));
  ASSERT_EQ(program.wait_for(kPatience), std::future_status::ready) << "the key did not end it";
  EXPECT_EQ(program.get(), 0);
  EXPECT_FALSE(GraphicsOpen());
  EXPECT_TRUE(platform::headless::WaitForNoWindow(kPatience));
}

TEST_F(TextExample, WithoutAWindowItSaysWhyAndEndsWithOne) {
  std::FILE* errors = std::tmpfile();
  ASSERT_NE(errors, nullptr);
  platform::headless::FailNextWindowCreation();
  EXPECT_EQ(examples::RunTextExample(errors), 1);
  std::rewind(errors);
  std::array<char, 256> line{};
  ASSERT_NE(std::fgets(line.data(), line.size(), errors), nullptr);
  EXPECT_EQ(std::string(line.data()).rfind("text: cannot open the TEXT window: ", 0), 0u)
      << line.data();
  EXPECT_EQ(std::fgets(line.data(), line.size(), errors), nullptr) << "more than one line";
  std::fclose(errors);
}

constexpr std::uint32_t kNight = 0x101830;  // the background, 0x00RRGGBB

bool InSomeArea(int x, int y) {
  for (const auto& area : kSampleAreas) {
    if (x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2) return true;
  }
  return false;
}

void WritePicture(const platform::Surface& picture) {
  const char* folder = std::getenv("TAVLO_EXAMPLE_PICTURES");
  if (folder == nullptr) return;
  std::filesystem::create_directories(folder);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) pixels.push_back(picture.RgbAt(x, y));
  }
  const std::string path = std::string(folder) + "/text.png";
  EXPECT_TRUE(png::WriteRgb(path, picture.width(), picture.height(), pixels)) << path;
}

TEST_F(TextExample, ThePictureHoldsEachGroupOfSamplesInItsPlace) {
  ASSERT_TRUE(examples::OpenTextWindow()) << LastResult();
  examples::DrawTextSamples();
  EXPECT_EQ(LastResult(), ResultOk);
  const auto picture = Window();
  ASSERT_NE(picture, nullptr);
  WritePicture(*picture);

  std::vector<int> ink(std::size(kSampleAreas), 0);
  for (int y = 0; y < picture->height(); ++y) {
    for (int x = 0; x < picture->width(); ++x) {
      const bool drawn = picture->RgbAt(x, y) != kNight;
      if (!InSomeArea(x, y)) {
        ASSERT_FALSE(drawn) << "drawn at (" << x << ", " << y << "), outside every sample";
        continue;
      }
      if (!drawn) continue;
      for (std::size_t i = 0; i < std::size(kSampleAreas); ++i) {
        const auto& a = kSampleAreas[i];
        if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2) ++ink[i];
      }
    }
  }
  for (std::size_t i = 0; i < std::size(kSampleAreas); ++i) {
    EXPECT_GT(ink[i], 200) << kSampleAreas[i].name << " shows next to nothing";
  }

  // The faces: four rows of text, 30 pixels apart.
  for (int row = 0; row < 4; ++row) {
    int drawn = 0;
    for (int y = 66 + 30 * row; y < 66 + 30 * row + 22; ++y) {
      for (int x = 16; x < 624; ++x) drawn += picture->RgbAt(x, y) != kNight ? 1 : 0;
    }
    EXPECT_GT(drawn, 300) << "face row " << row;
  }

  // The sizes grow to 40 pixels: the last label's letters stand at least 25 rows tall.
  int top = 1000;
  int bottom = -1;
  for (int y = 192; y <= 256; ++y) {
    for (int x = 16; x <= 400; ++x) {
      if (picture->RgbAt(x, y) == kNight) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_GE(bottom - top, 25);

  // The directions: text leaves the turning point at each eighth of a turn. Each label lies on
  // the counter-clockwise side of its ray, so its ink falls nearest that eighth.
  std::array<int, 8> eighths{};
  for (int y = 320; y <= 472; ++y) {
    for (int x = 400; x <= 624; ++x) {
      if (picture->RgbAt(x, y) == kNight) continue;
      const double dx = x + 0.5 - examples::kTurnX;
      const double dy = examples::kTurnY - (y + 0.5);
      if (std::hypot(dx, dy) < 20) continue;
      double degrees = std::atan2(dy, dx) * 180 / std::numbers::pi;
      if (degrees < 0) degrees += 360;
      ++eighths[static_cast<std::size_t>(degrees / 45) % 8];
    }
  }
  for (std::size_t i = 0; i < eighths.size(); ++i) {
    EXPECT_GT(eighths[i], 40) << "nothing turned " << 45 * i << " degrees";
  }
  CloseGraphics();
}

}  // namespace
}  // namespace tavlo::testing
