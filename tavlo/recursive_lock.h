#pragma once

// The library's lock. Internal.

#include <atomic>
#include <cstdint>

namespace tavlo::internal {

// A recursive lock that serves its takers in the order they came (a ticket lock), built from
// std::atomic acquire and release operations alone. The program's thread takes it around every
// primitive and the window thread once per display frame to paint: with a lock that let the
// releasing thread take it straight back, a program drawing flat out could keep the window thread
// out for as long as it drew. A waiter spins, then naps: a holder keeps the lock for one
// primitive or one paint, so the nap is rare and releasing needs no wake-up call. Usable with
// std::lock_guard and std::unique_lock.
class RecursiveLock {
 public:
  void lock() {
    if (owner_.load(std::memory_order_relaxed) == ThisThread()) {
      ++depth_;
      return;
    }
    const std::uint32_t ticket = next_ticket_.fetch_add(1, std::memory_order_relaxed);
    if (now_serving_.load(std::memory_order_acquire) != ticket) WaitForTurn(ticket);
    Own();
  }

  bool try_lock();

  void unlock() {
    if (--depth_ != 0) return;
    owner_.store(nullptr, std::memory_order_relaxed);
    // Only the holder moves the counter on, so its own relaxed read is current.
    now_serving_.store(now_serving_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }

 private:
  // A thread's identity for the re-entry check: the address of a thread-local of its own, which
  // costs no call to find.
  static const void* ThisThread() {
    static thread_local const char token = 0;
    return &token;
  }
  void Own() {
    owner_.store(ThisThread(), std::memory_order_relaxed);
    depth_ = 1;
  }
  void WaitForTurn(std::uint32_t ticket);

  std::atomic<std::uint32_t> next_ticket_{0};
  std::atomic<std::uint32_t> now_serving_{0};
  // The holder, so that it may take the lock again; only the holder writes itself here.
  std::atomic<const void*> owner_{nullptr};
  std::uint32_t depth_ = 0;  // the holder's alone
};

}  // namespace tavlo::internal
