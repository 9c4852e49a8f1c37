/*
 * Pins the memory layout of the callback table: 76 function pointers, empty at first and in a
 * fixed order. The table is viewed both as named members and as a plain array of slots, so a moved
 * member shows up.
 */
#include "stack/app/BACnetStackCallbackTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>

namespace ZyrBACnetStack {
namespace {

std::uint64_t Clock() {
    return 42;
}

// The record as its 76 slots, in order.
std::array<void (*)(), 76> Slots(const BACnetStackCallbackTable& table) {
    std::array<void (*)(), 76> slots{};
    // The copy takes its length from the table, so the table must be exactly as large as the 76
    // slots.
    std::memcpy(slots.data(), &table, sizeof table);
    return slots;
}

TEST(BACnetStackCallbackTable, SlotsStartEmptyAndKeepTheirOrder) {
    BACnetStackCallbackTable table;
    for (const auto slot : Slots(table)) {
        EXPECT_EQ(slot, nullptr);
    }
    // A callback inserted ahead of one of these members would move it: slot 42 would become 43.
    // Slot 75 is the last of the 76.
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackReceiveMessageForPort), 0 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackGetSystemTime), 2 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackGetPropertyBool), 13 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackSetPropertyUInt), 42 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackReinitializeDevice), 48 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackNetworkPortCommand), 70 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackSCStateChange), 75 * sizeof(void (*)()));

    table.CallbackGetSystemTime = &Clock;
    const auto slots = Slots(table);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Setting one member must fill slot 2 and leave the other 75 null.
        EXPECT_EQ(slots[i] != nullptr, i == 2) << i;
    }
    EXPECT_EQ(table.CallbackGetSystemTime(), 42u);
}

}  // namespace
}  // namespace ZyrBACnetStack
