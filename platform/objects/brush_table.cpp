/*
 * Implements the brush table's locked paths and the bookkeeping of each thread's spare slot. A
 * spare belongs to at most one table at a time: Adopt links it into that table's spares_ list. It
 * is detached when its thread ends (SpareGuard), when the thread adopts another table, or when the
 * table is destroyed. A slot parked in a spare still counts in live_count_, so live_count
 * subtracts spares that hold one. Every change to the free list, slot_count_, live_count_ or
 * spares_ happens under lock_.
 */
#include "platform/objects/brush_table.h"

namespace tavlo::platform::internal {

BrushTable::~BrushTable() {
  std::lock_guard guard(lock_);
  // Threads that still hold a spare of this table forget it; its slot goes with the table.
  for (Spare* spare = spares_; spare != nullptr; spare = spare->next) {
    spare->table.store(nullptr, std::memory_order_relaxed);
    spare->slot.store(kNoSlot, std::memory_order_relaxed);
  }
}

BrushTable::SpareGuard::~SpareGuard() {
  Spare& spare = ThisThreadsSpare();
  BrushTable* owner = spare.table.load(std::memory_order_relaxed);
  if (owner == nullptr) return;
  std::lock_guard guard(owner->lock_);
  owner->ReleaseSpareLocked(spare);
}

std::uint32_t BrushTable::AddLocked(const Entry& entry, bool stock) {
  std::lock_guard guard(lock_);
  std::uint32_t slot;
  if (free_head_ != kNoSlot) {
    slot = free_head_;
    free_head_ = WritableSlot(slot).next_free;
  } else {
    // Stopping at kMaxSlots keeps slot + 1 within the id's low 20 bits, so 0 can never be a real
    // id and signals failure.
    if (slot_count_ >= kMaxSlots) return 0;
    slot = slot_count_;
    const std::uint32_t chunk = slot >> kChunkBits;
    // Chunk 0 is first_chunk_. A new chunk is made with its first slot: for example, slot 1024
    // gives 1024 >> 10 = 1. The release store lets SlotOf's acquire load see it fully built.
    if (chunk != 0 && !owned_[chunk]) {
      owned_[chunk] = std::make_unique<Chunk>();
      chunks_[chunk].store(owned_[chunk].get(), std::memory_order_release);
    }
    ++slot_count_;
  }
  if (!stock) ++live_count_;
  return Publish(WritableSlot(slot), slot, entry, stock);
}

bool BrushTable::RemoveLocked(std::uint32_t id, Entry& removed) {
  const std::uint32_t slot_plus_one = id & kSlotMask;
  std::lock_guard guard(lock_);
  // Comparing with slot_count_ keeps WritableSlot off chunks not yet made.
  if (slot_plus_one > slot_count_) return false;
  Slot& s = WritableSlot(slot_plus_one - 1);
  if (s.id.load(std::memory_order_relaxed) != id || s.stock.load(std::memory_order_relaxed)) {
    return false;
  }
  removed = Retire(s);
  s.next_free = free_head_;
  free_head_ = slot_plus_one - 1;
  --live_count_;
  return true;
}

bool BrushTable::AdoptAndRemove(std::uint32_t id, Entry& removed) {
  // After adoption the spare is empty, so Remove parks the freed slot in it without the lock.
  Adopt(ThisThreadsSpare());
  return Remove(id, removed);
}

void BrushTable::Adopt(Spare& spare) {
  // Made on the thread's first adoption, so that its end gives the spare back.
  thread_local SpareGuard guard_at_exit;
  if (BrushTable* previous = spare.table.load(std::memory_order_relaxed)) {
    std::lock_guard guard(previous->lock_);
    previous->ReleaseSpareLocked(spare);
  }
  std::lock_guard guard(lock_);
  spare.slot.store(kNoSlot, std::memory_order_relaxed);
  spare.next = spares_;
  spares_ = &spare;
  spare.table.store(this, std::memory_order_relaxed);
}

void BrushTable::ReleaseSpareLocked(Spare& spare) {
  const std::uint32_t slot = spare.slot.load(std::memory_order_relaxed);
  if (slot != kNoSlot) {
    WritableSlot(slot).next_free = free_head_;
    free_head_ = slot;
    // A parked slot was never taken off live_count_, so giving it back does that now.
    --live_count_;
  }
  for (Spare** link = &spares_; *link != nullptr; link = &(*link)->next) {
    if (*link == &spare) {
      *link = spare.next;
      break;
    }
  }
  spare.next = nullptr;
  spare.slot.store(kNoSlot, std::memory_order_relaxed);
  spare.table.store(nullptr, std::memory_order_relaxed);
}

std::size_t BrushTable::live_count() const {
  std::lock_guard guard(lock_);
  std::size_t live = live_count_;
  // With live_count_ 5 and two spares holding slots, this returns 3.
  for (const Spare* spare = spares_; spare != nullptr; spare = spare->next) {
    if (spare->slot.load(std::memory_order_relaxed) != kNoSlot) --live;
  }
  return live;
}

}  // namespace tavlo::platform::internal
