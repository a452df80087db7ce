#include "tools/example-driver/frame_gate.h"

#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>

namespace tavlo::driver {
namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

// Boundaries are numbered from 1 in the order the program reaches them; it waits at boundary n
// while n >= stop_at. It stops at the first: otherwise a program that waits for a key right
// after drawing could be inside NextKey before the driver asks it to hold, and never come out.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  std::uint64_t reached = 0;
  std::uint64_t stop_at = 1;
  std::optional<std::uint64_t> waiting_at;
};

// Stopped, as opposed to waking up after a release.
bool Held(const Gate& gate) { return gate.waiting_at && *gate.waiting_at >= gate.stop_at; }

// Never destroyed: the program may end while the driver thread still waits on it.
Gate& TheGate() {
  static Gate* const gate = new Gate;
  return *gate;
}

void Boundary() {
  Gate& gate = TheGate();
  std::unique_lock lock(gate.mutex);
  const std::uint64_t number = ++gate.reached;
  if (number < gate.stop_at) return;
  gate.waiting_at = number;
  gate.changed.notify_all();
  gate.changed.wait(lock, [&] { return number < gate.stop_at; });
  gate.waiting_at.reset();
  gate.changed.notify_all();
}

}  // namespace

bool Hold(std::chrono::milliseconds patience) {
  Gate& gate = TheGate();
  std::unique_lock lock(gate.mutex);
  if (Held(gate)) return true;
  gate.stop_at = gate.reached + 1;
  return gate.changed.wait_for(lock, patience, [&] { return Held(gate); });
}

bool Step(int frames, std::chrono::milliseconds patience) {
  Gate& gate = TheGate();
  std::unique_lock lock(gate.mutex);
  if (!Held(gate) || frames < 1) return false;
  const std::uint64_t target = *gate.waiting_at + static_cast<std::uint64_t>(frames);
  gate.stop_at = target;
  gate.changed.notify_all();
  return gate.changed.wait_for(lock, patience,
                               [&] { return gate.waiting_at && *gate.waiting_at == target; });
}

void Release() {
  Gate& gate = TheGate();
  std::lock_guard lock(gate.mutex);
  gate.stop_at = kNever;
  gate.changed.notify_all();
}

}  // namespace tavlo::driver

// The example's own calls, redirected here by the linker (--wrap): each passes the gate and then
// goes on to the library's operation.
extern "C" {
bool __real__ZN5tavlo10KeyWaitingEv();
std::uint8_t __real__ZN5tavlo7NextKeyEv();

bool __wrap__ZN5tavlo10KeyWaitingEv() {
  tavlo::driver::Boundary();
  return __real__ZN5tavlo10KeyWaitingEv();
}

std::uint8_t __wrap__ZN5tavlo7NextKeyEv() {
  tavlo::driver::Boundary();
  return __real__ZN5tavlo7NextKeyEv();
}
}
