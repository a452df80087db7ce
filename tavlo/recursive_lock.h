#pragma once

// The library's lock. Internal.

#include <atomic>
#include <cstdint>
#include <thread>

namespace tavlo::internal {

// A recursive lock that serves its takers in the order they came (a ticket lock), built from
// std::atomic alone. The program's thread takes it around every primitive and the window thread
// once per display frame to paint: with a lock that let the releasing thread take it straight
// back, a program drawing flat out could keep the window thread out for as long as it drew.
// Waiting spins briefly, then sleeps in the atomic's wait. Usable with std::lock_guard and
// std::unique_lock.
class RecursiveLock {
 public:
  void lock();
  bool try_lock();
  void unlock();

 private:
  void WaitForTurn(std::uint32_t ticket, std::uint32_t serving);
  void Own();

  std::atomic<std::uint32_t> next_ticket_{0};
  std::atomic<std::uint32_t> now_serving_{0};
  // The holder, so that it may take the lock again; only the holder writes its own id here.
  std::atomic<std::thread::id> owner_{};
  std::uint32_t depth_ = 0;  // the holder's alone
};

}  // namespace tavlo::internal
