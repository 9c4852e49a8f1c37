#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace ZyrSc {

// A bounded first-in first-out queue between one producing and one consuming
// thread, without locks: one block of slots allocated when it is made, so
// that queueing and taking never touch the heap. The producer fills the slot
// BeginPush gives and publishes it with CommitPush; the consumer reads Front
// and gives the slot back with Pop. Slots keep what was left in them, so a
// consumer that swaps its own buffer into the slot it takes hands that buffer
// back to the producer: frames move through without allocating once the
// buffers have grown. A full ring refuses the push, and the producer decides
// what waits: nothing is overwritten.
template <typename T>
class ScSpscRing {
public:
    // Room for `capacity` elements, rounded up to a power of two (at least 2).
    explicit ScSpscRing(std::size_t capacity) : mask_(RoundUp(capacity) - 1), slots_(new T[mask_ + 1]) {}
    ScSpscRing(const ScSpscRing&) = delete;
    ScSpscRing& operator=(const ScSpscRing&) = delete;

    std::size_t capacity() const { return mask_ + 1; }

    // Producer: the free slot behind the last element, or null when the ring
    // is full. It holds what a consumer left in it.
    T* BeginPush() {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - headSeen_ > mask_) {
            headSeen_ = head_.load(std::memory_order_acquire);
            if (tail - headSeen_ > mask_) {
                return nullptr;
            }
        }
        return &slots_[tail & mask_];
    }
    // Producer: makes the slot BeginPush gave the last element.
    void CommitPush() { tail_.store(tail_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    // Consumer: the first element, or null when the ring is empty.
    T* Front() {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tailSeen_) {
            tailSeen_ = tail_.load(std::memory_order_acquire);
            if (head == tailSeen_) {
                return nullptr;
            }
        }
        return &slots_[head & mask_];
    }
    // Consumer: gives the first element's slot back to the producer; only
    // after Front gave it.
    void Pop() { head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    // Producer: calls `visit` with each slot that holds no element, which
    // the consumer no longer touches (to let go of what consumers left in
    // them).
    template <typename Visit>
    void ForEachFreeSlot(Visit&& visit) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        headSeen_ = head_.load(std::memory_order_acquire);
        for (std::size_t at = tail; at - headSeen_ <= mask_; ++at) {
            visit(slots_[at & mask_]);
        }
    }

    // Either side: the elements queued, as at some moment during the call.
    std::size_t SizeApprox() const {
        const std::size_t head = head_.load(std::memory_order_acquire);
        return tail_.load(std::memory_order_acquire) - head;
    }

private:
    static constexpr std::size_t kLine = 64;  // indices of the two sides on cache lines of their own

    static std::size_t RoundUp(std::size_t capacity) {
        std::size_t rounded = 2;
        while (rounded < capacity) {
            rounded *= 2;
        }
        return rounded;
    }

    const std::size_t mask_;
    const std::unique_ptr<T[]> slots_;
    alignas(kLine) std::atomic<std::size_t> head_{0};  // written by the consumer
    std::size_t tailSeen_ = 0;                         // the consumer's last look at tail_
    alignas(kLine) std::atomic<std::size_t> tail_{0};  // written by the producer
    std::size_t headSeen_ = 0;                         // the producer's last look at head_
};

}  // namespace ZyrSc
