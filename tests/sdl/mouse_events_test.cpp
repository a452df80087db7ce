// How the SDL window system packs mouse input: SDL events for a window of SDL's own display-less
// driver go through the real event translator, and a hook's public helpers must read back the
// event's position, buttons and wheel turn.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include <tavlo/graphics.h>

#include "platform/windows/sdl/sdl_events.h"
#include "platform/windows/sdl/sdl_video.h"
#include "platform/windows/sdl/sdl_window.h"

namespace tavlo {
namespace {

namespace sdl = platform::sdl;

constexpr platform::WindowHandle kHandle = 4242;
constexpr std::string_view kTitle = "SDL MOUSE TEST";

// SDL's "dummy" driver makes windows without a display. Initialising video with it first means
// that the window's own initialisation only counts one more user of the subsystem.
class SdlMouseEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    platform::NativeWindowRequest request;
    request.handle = kHandle;
    request.title = std::string(kTitle);
    request.client_width = 640;
    request.client_height = 480;
    window_ = sdl::SdlWindow::Create(request).release();
    // The window's SDL id is SDL's own business; the test's one window is the one with its title.
    for (Uint32 id = 1; id < 1000 && window_ != nullptr; ++id) {
      SDL_Window* const found = SDL_GetWindowFromID(id);
      if (found != nullptr && std::string_view(SDL_GetWindowTitle(found)) == kTitle) {
        window_id_ = id;
        break;
      }
    }
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void SetUp() override {
    if (!window_id_) GTEST_SKIP() << "SDL's dummy video driver made no window";
    SDL_SetModState(KMOD_NONE);
  }
  void TearDown() override { SDL_SetModState(KMOD_NONE); }

  // The one message that the translator makes of `event`.
  static std::optional<platform::Message> Translate(SDL_Event event) {
    sdl::PumpedInput out;
    {
      std::lock_guard lock(sdl::SdlMutex());
      translator_.Translate(event, out);
    }
    if (out.messages.size() != 1) return std::nullopt;
    return out.messages.front();
  }
  static SDL_Event Motion(Sint32 x, Sint32 y, Uint32 state) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.windowID = *window_id_;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = state;
    return event;
  }
  static SDL_Event Button(bool down, Uint8 button, Sint32 x, Sint32 y) {
    SDL_Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = *window_id_;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
  }
  static SDL_Event Wheel(Sint32 notches, bool flipped, Sint32 x, Sint32 y) {
    SDL_Event event{};
    event.wheel.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = *window_id_;
    event.wheel.y = notches;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    event.wheel.mouseX = x;
    event.wheel.mouseY = y;
    return event;
  }

  static inline sdl::SdlWindow* window_ = nullptr;
  static inline std::optional<Uint32> window_id_;
  static inline sdl::EventTranslator translator_;
};

struct Expected {
  std::uint32_t message;
  std::int16_t x;
  std::int16_t y;
  std::uint32_t buttons;
};

void ExpectMessage(const std::optional<platform::Message>& got, const Expected& expected) {
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->window, kHandle);
  EXPECT_EQ(got->message, expected.message);
  EXPECT_EQ(MouseX(got->lparam), expected.x);
  EXPECT_EQ(MouseY(got->lparam), expected.y);
  EXPECT_EQ(MouseButtons(got->wparam), expected.buttons);
}

TEST_F(SdlMouseEvents, MotionCarriesItsPositionAndTheButtonsHeld) {
  ExpectMessage(Translate(Motion(12, 34, 0)), {MessageMouseMove, 12, 34, 0});
  ExpectMessage(Translate(Motion(639, 479, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK)),
                {MessageMouseMove, 639, 479, MouseLeftButton | MouseMiddleButton});
  // Dragged out of the window: the position goes on, negative on the left and above.
  ExpectMessage(Translate(Motion(-7, -300, SDL_BUTTON_RMASK)),
                {MessageMouseMove, -7, -300, MouseRightButton});
}

TEST_F(SdlMouseEvents, ShiftAndControlAreFlagsToo) {
  SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL));
  ExpectMessage(Translate(Motion(1, 2, 0)), {MessageMouseMove, 1, 2, MouseShift | MouseControl});
}

TEST_F(SdlMouseEvents, AButtonDownHoldsItsButtonAndAButtonUpNoLonger) {
  const struct {
    Uint8 button;
    std::uint32_t down;
    std::uint32_t up;
    std::uint32_t flag;
  } buttons[] = {
      {SDL_BUTTON_LEFT, MessageLeftButtonDown, MessageLeftButtonUp, MouseLeftButton},
      {SDL_BUTTON_RIGHT, MessageRightButtonDown, MessageRightButtonUp, MouseRightButton},
      {SDL_BUTTON_MIDDLE, MessageMiddleButtonDown, MessageMiddleButtonUp, MouseMiddleButton},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.flag);
    ExpectMessage(Translate(Button(true, b.button, 100, 200)), {b.down, 100, 200, b.flag});
    ExpectMessage(Translate(Button(false, b.button, 101, 201)), {b.up, 101, 201, 0});
  }
}

TEST_F(SdlMouseEvents, OtherButtonsMakeNoMessage) {
  sdl::PumpedInput out;
  std::lock_guard lock(sdl::SdlMutex());
  for (const Uint8 button : {Uint8{0}, Uint8{SDL_BUTTON_X1}, Uint8{SDL_BUTTON_X2}, Uint8{255}}) {
    translator_.Translate(Button(true, button, 1, 1), out);
  }
  EXPECT_TRUE(out.messages.empty());
}

TEST_F(SdlMouseEvents, TheWheelTurnsInNotchesOf120AwayFromTheUser) {
  const struct {
    Sint32 notches;
    bool flipped;
    std::int16_t delta;
  } turns[] = {
      {1, false, 120},
      {-2, false, -240},
      {1, true, -120},
      // More than 16 bits can hold: as far as they go, in whole notches, never wrapped.
      {1'000'000, false, 273 * 120},
      {-2'147'483'647 - 1, false, -273 * 120},
      {-2'147'483'647 - 1, true, 273 * 120},
  };
  for (const auto& t : turns) {
    SCOPED_TRACE(t.notches);
    const std::optional<platform::Message> got = Translate(Wheel(t.notches, t.flipped, 30, 40));
    ExpectMessage(got, {MessageMouseWheel, 30, 40, 0});
    if (got) {
      EXPECT_EQ(MouseWheelDelta(got->wparam), t.delta);
    }
  }
}

}  // namespace
}  // namespace tavlo
