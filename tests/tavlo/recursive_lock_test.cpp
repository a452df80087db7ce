// The library's lock: mutual exclusion, re-entry, a waiter that gets it in the end, and turns
// taken in order.

#include "tavlo/recursive_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace tavlo::internal {
namespace {

// Two threads adding to a plain counter under the lock lose no addition (and ThreadSanitizer
// sees no race), whether the holder re-enters or not.
TEST(RecursiveLockTest, ExcludesAnotherThreadEvenWhenReentered) {
  RecursiveLock lock;
  long counter = 0;
  constexpr int kAdds = 200000;
  auto add = [&] {
    for (int i = 0; i < kAdds; ++i) {
      std::lock_guard outer(lock);
      std::lock_guard inner(lock);
      ++counter;
    }
  };
  std::thread other(add);
  add();
  other.join();
  EXPECT_EQ(counter, 2L * kAdds);
}

TEST(RecursiveLockTest, IsFreeOnlyWhenEveryEntryHasLeft) {
  RecursiveLock lock;
  auto other_can_take = [&lock] {
    return std::async(std::launch::async,
                      [&lock] {
                        if (!lock.try_lock()) return false;
                        lock.unlock();
                        return true;
                      })
        .get();
  };
  lock.lock();
  lock.lock();
  EXPECT_TRUE(lock.try_lock());  // the owner re-enters
  lock.unlock();
  lock.unlock();
  EXPECT_FALSE(other_can_take());
  lock.unlock();
  EXPECT_TRUE(other_can_take());
}

// A waiter outlasts its spinning and yielding and still gets the lock once it is free, and not
// before.
TEST(RecursiveLockTest, AWaiterGetsTheLockAfterALongHold) {
  RecursiveLock lock;
  std::atomic<bool> released{false};
  lock.lock();
  auto waiter = std::async(std::launch::async, [&] {
    std::lock_guard guard(lock);
    return released.load();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  released = true;
  lock.unlock();
  ASSERT_EQ(waiter.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(waiter.get());
}

// One thread takes and releases the lock as fast as it can, as a program drawing flat out does;
// another takes it now and then, as the window thread does to paint. Served in order, the second
// gets every turn it asks for within the first one's next release, however busy the first is.
TEST(RecursiveLockTest, AThreadThatAsksGetsItsTurnFromABusyHolder) {
  RecursiveLock lock;
  std::atomic<bool> done{false};
  std::atomic<long> busy_turns{0};
  std::thread busy([&] {
    while (!done.load(std::memory_order_relaxed)) {
      std::lock_guard guard(lock);
      busy_turns.fetch_add(1, std::memory_order_relaxed);
    }
  });
  constexpr int kTurns = 200;
  long most_busy_turns_between = 0;
  for (int turn = 0; turn < kTurns; ++turn) {
    const long before = busy_turns.load(std::memory_order_relaxed);
    {
      std::lock_guard guard(lock);
      // The busy thread was within one hold when this thread took its ticket; a handful of
      // its turns may have passed while this thread was on its way to asking.
      most_busy_turns_between =
          std::max(most_busy_turns_between, busy_turns.load(std::memory_order_relaxed) - before);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  done = true;
  busy.join();
  EXPECT_GT(busy_turns.load(), 0);
  // An unfair lock lets the busy thread run thousands of turns before the other gets one.
  EXPECT_LT(most_busy_turns_between, 1000);
}

}  // namespace
}  // namespace tavlo::internal
