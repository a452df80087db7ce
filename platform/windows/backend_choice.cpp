// Which backend serves the process. The choice is a single atomic word so that it can be made
// from static initialisers of any translation unit, before anything else has been constructed.
#include <atomic>
#include <cstdlib>
#include <string_view>

#include "platform/windows/backend.h"
#include "platform/windows/window_system.h"

namespace tavlo::platform {
namespace {

enum : int { kUnchosen = 0, kChoseSdl = 1, kChoseHeadless = 2 };

constinit std::atomic<int> chosen_backend{kUnchosen};

int CodeOf(Backend backend) { return backend == Backend::kSdl ? kChoseSdl : kChoseHeadless; }

// SDL_VIDEODRIVER naming SDL's own drivers without a screen ("dummy", "offscreen") is the usual
// way of saying that there is no display: such a process gets the in-memory windows, whose
// pictures can at least be read back, instead of SDL windows drawn nowhere.
int DefaultCode() {
  const char* const named = std::getenv("SDL_VIDEODRIVER");
  if (named == nullptr) return kChoseSdl;
  const std::string_view drivers(named);
  const std::string_view first = drivers.substr(0, drivers.find(','));
  return first == "dummy" || first == "offscreen" ? kChoseHeadless : kChoseSdl;
}

}  // namespace

bool ChooseBackend(Backend backend) {
  int expected = kUnchosen;
  const int wanted = CodeOf(backend);
  if (chosen_backend.compare_exchange_strong(expected, wanted)) return true;
  return expected == wanted;
}

Backend CurrentBackend() {
  int expected = kUnchosen;
  // The first question fixes the default, so that every later call sees the same answer.
  chosen_backend.compare_exchange_strong(expected, DefaultCode());
  return chosen_backend.load() == kChoseHeadless ? Backend::kHeadless : Backend::kSdl;
}

WindowBackend& ActiveBackend() {
  return CurrentBackend() == Backend::kHeadless ? HeadlessBackend() : SdlBackend();
}

}  // namespace tavlo::platform
