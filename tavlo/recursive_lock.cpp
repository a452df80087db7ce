#include "tavlo/recursive_lock.h"

namespace tavlo::internal {

namespace {

// About the time the window thread takes to paint a few boxes: long enough that a short hold is
// waited out without a sleep, short enough not to matter when the hold is a whole page.
constexpr int kSpins = 2000;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

void RecursiveLock::lock() {
  if (owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++depth_;
    return;
  }
  // Sequentially consistent, like the releasing side's store and load: either the releaser sees
  // this ticket and wakes its taker, or this load sees the release and nobody needs waking.
  const std::uint32_t ticket = next_ticket_.fetch_add(1, std::memory_order_seq_cst);
  const std::uint32_t serving = now_serving_.load(std::memory_order_seq_cst);
  if (serving != ticket) WaitForTurn(ticket, serving);
  Own();
}

bool RecursiveLock::try_lock() {
  if (owner_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++depth_;
    return true;
  }
  // Free exactly when every ticket handed out has been served; then take the next one.
  std::uint32_t serving = now_serving_.load(std::memory_order_seq_cst);
  if (!next_ticket_.compare_exchange_strong(serving, serving + 1, std::memory_order_seq_cst)) {
    return false;
  }
  Own();
  return true;
}

void RecursiveLock::unlock() {
  if (--depth_ != 0) return;
  owner_.store(std::thread::id{}, std::memory_order_relaxed);
  // Only the holder moves the counter on, so its own relaxed read is current.
  const std::uint32_t next = now_serving_.load(std::memory_order_relaxed) + 1;
  now_serving_.store(next, std::memory_order_seq_cst);
  // Someone holds a later ticket: it may be asleep in WaitForTurn.
  if (next_ticket_.load(std::memory_order_seq_cst) != next) now_serving_.notify_all();
}

void RecursiveLock::WaitForTurn(std::uint32_t ticket, std::uint32_t serving) {
  for (int spin = 0; spin < kSpins; ++spin) {
    CpuRelax();
    serving = now_serving_.load(std::memory_order_acquire);
    if (serving == ticket) return;
  }
  while (serving != ticket) {
    now_serving_.wait(serving, std::memory_order_acquire);
    serving = now_serving_.load(std::memory_order_acquire);
  }
}

void RecursiveLock::Own() {
  owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  depth_ = 1;
}

}  // namespace tavlo::internal
