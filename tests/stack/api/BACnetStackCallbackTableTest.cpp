#include "stack/api/BACnetStackCallbackTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace ZyrBACnetStack {
namespace {

std::uint64_t Clock() {
    return 42;
}

// The record as its 82 slots, in order.
std::array<void (*)(), 82> Slots(const BACnetStackCallbackTable& table) {
    std::array<void (*)(), 82> slots{};
    std::memcpy(slots.data(), &table, sizeof table);
    return slots;
}

TEST(BACnetStackCallbackTable, SlotsStartEmptyAndKeepTheirOrder) {
    BACnetStackCallbackTable table;
    for (const auto slot : Slots(table)) {
        EXPECT_EQ(slot, nullptr);
    }
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackReceiveMessageForPort), 0 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackGetSystemTime), 2 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackGetPropertyBool), 13 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackSetPropertyUInt), 42 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackReinitializeDevice), 48 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackNetworkPortCommand), 70 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackSCStateChange), 75 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackGetSCPeerIdentity), 76 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackNetworkPortWrite), 77 * sizeof(void (*)()));
    EXPECT_EQ(offsetof(BACnetStackCallbackTable, CallbackReceivedComplexAck), 78 * sizeof(void (*)()));

    table.CallbackGetSystemTime = &Clock;
    const auto slots = Slots(table);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i] != nullptr, i == 2) << i;
    }
    EXPECT_EQ(table.CallbackGetSystemTime(), 42u);
}

// The slot table's rows, in their order, with where each member sits.
struct SlotRow {
    std::size_t slot;
    std::size_t offset;
    bool registered;
};
constexpr SlotRow kRows[] = {
#define BACNET_CALLBACK_SLOT(slot, member, type) {slot, offsetof(BACnetStackCallbackTable, member), false},
#define BACNET_REGISTERED_CALLBACK_SLOT(slot, member, type, registration) \
    {slot, offsetof(BACnetStackCallbackTable, member), true},
#include "stack/api/BACnetStackCallbackSlots.def"
#undef BACNET_CALLBACK_SLOT
#undef BACNET_REGISTERED_CALLBACK_SLOT
};

TEST(BACnetStackCallbackTable, SlotTableIsDenseAndGivesTheRecordItsOrder) {
    ASSERT_EQ(std::size(kRows), 82u);
    std::size_t registered = 0;
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kRows[i].slot, i);
        EXPECT_EQ(kRows[i].offset, kRows[i].slot * sizeof(void (*)()));
        registered += kRows[i].registered ? 1 : 0;
    }
    EXPECT_EQ(registered, 29u);
}

}  // namespace
}  // namespace ZyrBACnetStack
