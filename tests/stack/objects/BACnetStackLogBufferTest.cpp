#include "stack/objects/BACnetStackLogBuffer.h"

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetLogDatum.h"
#include "stack/datatypes/BACnetLogRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {
namespace {

std::vector<int> FromOldest(const BACnetStackLogBuffer<int>& ring) {
    std::vector<int> held;
    for (std::uint64_t i = 0; i < ring.GetCount(); ++i) {
        held.push_back(ring.At(i));
    }
    return held;
}

TEST(BACnetStackLogBuffer, KeepsTheNewestRecordsOldestFirst) {
    struct Case {
        std::uint64_t capacity;
        int inserted;  // records 1..inserted go in, in that order
        std::vector<int> held;
        std::uint64_t nextOverwriteIndex;
    };
    const Case cases[] = {
        {3, 0, {}, 0},           {3, 2, {1, 2}, 0}, {3, 3, {1, 2, 3}, 0},  // full: the next insertion replaces slot 0
        {3, 4, {2, 3, 4}, 1},                                              // the oldest is overwritten
        {3, 6, {4, 5, 6}, 3},                                              // index equal to the capacity: slot 0 next
        {3, 7, {5, 6, 7}, 1},                                              // wrapped to slot 0
        {3, 11, {9, 10, 11}, 2},                                           // several laps
        {1, 5, {5}, 1},                                                    // a single slot always holds the newest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", inserted " << c.inserted);
        BACnetStackLogBuffer<int> ring(c.capacity);
        for (int record = 1; record <= c.inserted; ++record) {
            EXPECT_TRUE(ring.Insert(record));
        }
        EXPECT_EQ(FromOldest(ring), c.held);
        EXPECT_EQ(ring.GetCount(), c.held.size());
        EXPECT_EQ(ring.GetNextOverwriteIndex(), c.nextOverwriteIndex);
        EXPECT_EQ(ring.IsFull(), c.held.size() == c.capacity);
        EXPECT_EQ(ring.GetCapacity(), c.capacity);
    }
}

TEST(BACnetStackLogBuffer, CapacityZeroRefusesEveryRecord) {
    BACnetStackLogBuffer<int> ring(0);
    EXPECT_FALSE(ring.Insert(1));
    EXPECT_FALSE(ring.Insert(2));
    EXPECT_EQ(ring.GetCount(), 0U);
    EXPECT_TRUE(ring.IsFull());

    // A default ring has no slots either, until it is given some.
    BACnetStackLogBuffer<int> unsized;
    EXPECT_FALSE(unsized.Insert(1));
    unsized.Reset(2);
    EXPECT_TRUE(unsized.Insert(1));
    EXPECT_EQ(FromOldest(unsized), std::vector<int>{1});
}

TEST(BACnetStackLogBuffer, ClearAndResetStartTheRingAfresh) {
    BACnetStackLogBuffer<int> ring(3);
    for (int record = 1; record <= 5; ++record) {
        ring.Insert(record);
    }
    ring.Clear();
    EXPECT_EQ(ring.GetCount(), 0U);
    EXPECT_EQ(ring.GetNextOverwriteIndex(), 0U);
    EXPECT_EQ(ring.GetCapacity(), 3U);
    // Refilled after a clear, the ring wraps from slot 0 again.
    for (int record = 6; record <= 9; ++record) {
        ring.Insert(record);
    }
    EXPECT_EQ(FromOldest(ring), (std::vector<int>{7, 8, 9}));

    ring.Reset(2);
    EXPECT_EQ(ring.GetCount(), 0U);
    for (int record = 1; record <= 3; ++record) {
        ring.Insert(record);
    }
    EXPECT_EQ(FromOldest(ring), (std::vector<int>{2, 3}));
}

TEST(BACnetStackLogBuffer, HoldsItsOwnCopiesOfLogRecords) {
    BACnetStackLogBuffer<BACnetLogRecord> ring(2);
    BACnetLogDatum datum(20.0F, BACnetLogDatum::kRealValue);
    const BACnetLogRecord first(BACnetDateTime(1000, 0), datum, nullptr);
    ASSERT_TRUE(ring.Insert(first));
    datum.SetRealValue(21.0F);
    ASSERT_TRUE(ring.Insert(BACnetLogRecord(BACnetDateTime(1060, 0), datum, nullptr)));
    ASSERT_TRUE(ring.Insert(BACnetLogRecord(BACnetDateTime(1120, 0), datum, nullptr)));

    ASSERT_EQ(ring.GetCount(), 2U);
    const BACnetDateTime second(1060, 0);
    const BACnetDateTime third(1120, 0);
    EXPECT_TRUE(ring.At(0).GetTimestamp().IsEqual(&second));
    EXPECT_TRUE(ring.At(1).GetTimestamp().IsEqual(&third));
    EXPECT_TRUE(ring.At(1).GetLogDatum().IsEqual(&datum));
}

}  // namespace
}  // namespace ZyrBACnetStack
