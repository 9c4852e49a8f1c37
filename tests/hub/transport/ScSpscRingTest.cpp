#include "hub/transport/ScSpscRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace ZyrSc {
namespace {

TEST(ScSpscRing, AFullRingRefusesAndKeepsItsElementsInOrder) {
    ScSpscRing<int> ring(3);
    ASSERT_EQ(ring.capacity(), 4u);
    EXPECT_EQ(ring.Front(), nullptr);
    for (int i = 0; i < 4; ++i) {
        int* slot = ring.BeginPush();
        ASSERT_NE(slot, nullptr) << i;
        *slot = i;
        ring.CommitPush();
    }
    EXPECT_EQ(ring.BeginPush(), nullptr);
    EXPECT_EQ(ring.SizeApprox(), 4u);
    const int* first = ring.Front();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, 0);
    ring.Pop();
    // The freed slot is the next one pushed, behind the three still queued.
    int* slot = ring.BeginPush();
    ASSERT_NE(slot, nullptr);
    *slot = 4;
    ring.CommitPush();
    for (int expected = 1; expected <= 4; ++expected) {
        const int* front = ring.Front();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(*front, expected);
        ring.Pop();
    }
    EXPECT_EQ(ring.Front(), nullptr);
}

// The producer lets go of what consumers left in the free slots, and only
// there: the elements still queued keep theirs.
TEST(ScSpscRing, TheProducerVisitsEveryFreeSlotAndNoQueuedOne) {
    ScSpscRing<std::vector<int>> ring(4);
    for (int i = 0; i < 3; ++i) {
        std::vector<int>* slot = ring.BeginPush();
        ASSERT_NE(slot, nullptr) << i;
        slot->assign(1, i);
        ring.CommitPush();
    }
    std::vector<int>* first = ring.Front();
    ASSERT_NE(first, nullptr);
    first->clear();  // the consumer takes the first and leaves its buffer behind
    ring.Pop();
    std::size_t visited = 0;
    ring.ForEachFreeSlot([&](std::vector<int>& slot) {
        EXPECT_TRUE(slot.empty());
        slot.assign(1, -1);
        ++visited;
    });
    EXPECT_EQ(visited, 2u) << "the slot the consumer gave back and the one never used";
    for (int expected = 1; expected <= 2; ++expected) {
        const std::vector<int>* front = ring.Front();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(*front, std::vector<int>{expected});
        ring.Pop();
    }
    EXPECT_EQ(ring.Front(), nullptr);
}

// Two threads, a ring much smaller than the traffic so that both sides wait
// on each other many times: every element arrives once, in order, and the
// buffers the consumer swaps back are the ones the producer fills next.
TEST(ScSpscRing, ElementsCrossThreadsInOrderAndBuffersGoBack) {
    constexpr std::uint32_t kCount = 200'000;
    constexpr std::size_t kPayload = 16;
    ScSpscRing<std::vector<std::uint32_t>> ring(8);
    std::uint32_t buffersCreated = 0;
    std::thread producer([&] {
        for (std::uint32_t sent = 0; sent < kCount;) {
            std::vector<std::uint32_t>* slot = ring.BeginPush();
            if (slot == nullptr) {
                std::this_thread::yield();
                continue;
            }
            if (slot->capacity() < kPayload) {
                slot->reserve(kPayload);
                ++buffersCreated;
            }
            slot->assign(kPayload, sent);
            ring.CommitPush();
            ++sent;
        }
    });
    std::vector<std::uint32_t> mine;
    std::uint32_t next = 0;
    std::uint32_t wrongAt = kCount;  // the first element that arrived out of order or changed
    while (next < kCount) {
        std::vector<std::uint32_t>* slot = ring.Front();
        if (slot == nullptr) {
            std::this_thread::yield();
            continue;
        }
        mine.swap(*slot);
        ring.Pop();
        if (wrongAt == kCount && mine != std::vector<std::uint32_t>(kPayload, next)) {
            wrongAt = next;
        }
        ++next;
    }
    producer.join();
    EXPECT_EQ(wrongAt, kCount);
    EXPECT_EQ(ring.Front(), nullptr);
    // One buffer a slot and the one the consumer holds, however many went through.
    EXPECT_LE(buffersCreated, ring.capacity() + 1);
}

}  // namespace
}  // namespace ZyrSc
