/*
 * Holds one thread's pending work in three queues and a single quit slot, all under one mutex.
 * Posting threads append, bump a wake counter and notify after unlocking. The owner reads
 * WakeCount, calls Take until it gets kNothing, then calls WaitUntil with the count it read. A
 * post landing between its last Take and the wait has already changed the count, so the wait
 * returns at once instead of sleeping.
 */
#include "platform/windows/message_queue.h"

#include <utility>

#include "platform/base/messages.h"

namespace tavlo::platform {

// Post, PostNext and PostInput all come here. The result is false only once Close has run, and the
// message is copied into the chosen deque.
bool MessageQueue::Push(std::deque<Message>& to, const Message& message, bool at_front) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    if (at_front) {
      to.push_front(message);
    } else {
      to.push_back(message);
    }
    // The counter, not the notify alone, is what WaitUntil tests, so a wake sent before the owner
    // starts waiting is still seen.
    ++wake_count_;
  }
  // Notifying after the lock is released keeps the woken owner from blocking on the mutex straight
  // away.
  wake_.notify_all();
  return true;
}

bool MessageQueue::Post(const Message& message) { return Push(posted_, message, false); }
bool MessageQueue::PostNext(const Message& message) { return Push(posted_, message, true); }
bool MessageQueue::PostInput(const Message& message) { return Push(input_, message, false); }

bool MessageQueue::PostRequest(std::function<void()> request) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    requests_.push_back(std::move(request));
    ++wake_count_;
  }
  wake_.notify_all();
  return true;
}

// Does not consult closed_. Two calls before a Take yield one quit item carrying the later code.
void MessageQueue::PostQuit(std::int32_t exit_code) {
  {
    std::lock_guard lock(mutex_);
    quit_pending_ = true;
    quit_code_ = exit_code;
    ++wake_count_;
  }
  wake_.notify_all();
}

void MessageQueue::Wake() {
  {
    std::lock_guard lock(mutex_);
    ++wake_count_;
  }
  wake_.notify_all();
}

// Each call removes at most one item. With a request and a posted message both queued, the first
// call returns the request and the second the message. Input waits behind the quit item and behind
// every queued post.
MessageQueue::Item MessageQueue::Take() {
  std::lock_guard lock(mutex_);
  Item item;
  if (!requests_.empty()) {
    item.kind = Kind::kRequest;
    item.request = std::move(requests_.front());
    requests_.pop_front();
  } else if (!posted_.empty()) {
    item.kind = Kind::kPosted;
    item.message = posted_.front();
    posted_.pop_front();
  } else if (quit_pending_) {
    quit_pending_ = false;
    item.kind = Kind::kQuit;
    item.message.message = kMsgQuit;
    // The code keeps its bits, so an exit code of -1 travels as 0xFFFFFFFF.
    item.message.wparam = static_cast<std::uint32_t>(quit_code_);
  } else if (!input_.empty()) {
    item.kind = Kind::kInput;
    item.message = input_.front();
    input_.pop_front();
  }
  return item;
}

std::uint64_t MessageQueue::WakeCount() {
  std::lock_guard lock(mutex_);
  return wake_count_;
}

void MessageQueue::WaitUntil(std::chrono::steady_clock::time_point deadline, std::uint64_t seen) {
  std::unique_lock lock(mutex_);
  // The predicate absorbs spurious wakeups and returns at once if the count already differs from
  // seen.
  wake_.wait_until(lock, deadline, [&] { return wake_count_ != seen; });
}

void MessageQueue::Close() {
  std::deque<std::function<void()>> dropped;  // destroyed outside the lock
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(requests_);
    posted_.clear();
    input_.clear();
    // After this, Take yields kNothing until a later PostQuit sets the slot again.
    quit_pending_ = false;
    ++wake_count_;
  }
  wake_.notify_all();
}

}  // namespace tavlo::platform
