// The spin lock: mutual exclusion between threads, try_lock, and use with std::lock.

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/objects/spin_lock.h"

namespace tavlo::platform {
namespace {

TEST(SpinLock, TryLockFailsWhileHeldAndSucceedsAfterRelease) {
  SpinLock lock;
  ASSERT_TRUE(lock.try_lock());
  bool taken_elsewhere = true;
  std::thread([&] { taken_elsewhere = lock.try_lock(); }).join();
  EXPECT_FALSE(taken_elsewhere);
  lock.unlock();
  std::thread([&] {
    taken_elsewhere = lock.try_lock();
    if (taken_elsewhere) lock.unlock();
  }).join();
  EXPECT_TRUE(taken_elsewhere);
}

// Plain (non-atomic) counters updated under the lock by several threads: a lost update or a
// data race (under ThreadSanitizer) shows that the lock does not exclude.
TEST(SpinLock, ExcludesOtherThreads) {
  SpinLock lock;
  long counter = 0;
  constexpr int kThreads = 4;
  constexpr int kIncrements = 20000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kIncrements; ++i) {
        std::lock_guard guard(lock);
        ++counter;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, long{kThreads} * kIncrements);
}

// A holder that keeps the lock a while (as a present does) is waited for, not overtaken.
TEST(SpinLock, WaiterGetsTheLockAfterALongHold) {
  SpinLock lock;
  int value = 0;
  lock.lock();
  std::thread waiter([&] {
    std::lock_guard guard(lock);
    value = value * 10 + 2;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  value = 1;
  lock.unlock();
  waiter.join();
  EXPECT_EQ(value, 12);
}

TEST(SpinLock, TwoLocksTakenTogetherWithoutDeadlock) {
  SpinLock a;
  SpinLock b;
  int shared = 0;
  std::thread one([&] {
    for (int i = 0; i < 5000; ++i) {
      std::scoped_lock both(a, b);
      ++shared;
    }
  });
  std::thread two([&] {
    for (int i = 0; i < 5000; ++i) {
      std::scoped_lock both(b, a);
      ++shared;
    }
  });
  one.join();
  two.join();
  EXPECT_EQ(shared, 10000);
}

}  // namespace
}  // namespace tavlo::platform
