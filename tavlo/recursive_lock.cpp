#include "tavlo/recursive_lock.h"

#include <chrono>
#include <thread>

namespace tavlo::internal {

namespace {

// Spinning covers a hold of one primitive, or a few; yielding, a hold of a few microseconds; the
// naps, a paint of a whole page (a tenth of a millisecond or so) or a waiter that was preempted.
constexpr int kSpins = 1000;
constexpr int kYields = 100;
constexpr std::chrono::microseconds kNap{20};

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

bool RecursiveLock::try_lock() {
  if (owner_.load(std::memory_order_relaxed) == ThisThread()) {
    ++depth_;
    return true;
  }
  // Free exactly when every ticket handed out has been served; then take the next one.
  std::uint32_t serving = now_serving_.load(std::memory_order_acquire);
  if (!next_ticket_.compare_exchange_strong(serving, serving + 1, std::memory_order_acquire,
                                            std::memory_order_relaxed)) {
    return false;
  }
  Own();
  return true;
}

void RecursiveLock::WaitForTurn(std::uint32_t ticket) {
  for (int round = 0; now_serving_.load(std::memory_order_acquire) != ticket; ++round) {
    if (round < kSpins) {
      CpuRelax();
    } else if (round < kSpins + kYields) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(kNap);
    }
  }
}

}  // namespace tavlo::internal
