/*
 * Checks when the device's Loop steps the state of an object. Each state can carry a due time in
 * milliseconds of the loop clock, and a pass that reaches this time takes the state and clears the
 * time. The fixture drives Loop with two separate clocks, the system time in seconds and a
 * millisecond counter read through a callback. The tests then read the due times to see what a
 * pass did.
 */
#include "stack/db/BACnetDBDevice.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/enums/BACnetObjectType.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace ZyrBACnetStack {
namespace {

// The callback is a plain function pointer without a context argument, so the value it returns has
// to live outside the fixture. PassAt sets it right before each Loop.
std::uint64_t milliseconds = 0;

std::uint64_t Milliseconds() {
    return milliseconds;
}

// A state no step knows: a pass takes it from the queue and runs nothing,
// so whether it is still armed shows whether the pass took it.
class ForeignState : public BACnetStackObjectState {};

class DueStates : public ::testing::Test {
protected:
    DueStates() : device_(5, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        callbacks_.CallbackGetSystemTimeMilliseconds = Milliseconds;
    }
    // An object with a state of its own, armed as setting it arms it.
    std::uint32_t AddState(std::uint16_t objectType, std::uint32_t instance) {
        const std::uint32_t object = BACnetDBDevice::MakeObjectIdentifier(objectType, instance);
        EXPECT_TRUE(device_.AddObject(object, true, true));
        // The device takes the new state over, so the test does not delete it.
        EXPECT_TRUE(device_.SetObjectStateAndTakeControl(object, new ForeignState()));
        return object;
    }
    // The two times are independent on purpose, which lets a test move one clock while the other
    // stands still.
    void PassAt(std::uint64_t now, std::uint64_t clock) {
        milliseconds = clock;
        device_.Loop(now, &callbacks_, nullptr, nullptr);
    }

    BACnetStackCallbackTable callbacks_{};
    BACnetDBDevice device_;
};

TEST_F(DueStates, AStateIsTakenInThePassThatReachesItsDueTime) {
    const std::uint32_t schedule = AddState(BACnetObjectType::kSchedule, 1);
    EXPECT_EQ(device_.GetObjectStateDueTime(schedule), 0u);  // due once set
    PassAt(100, 0);
    EXPECT_EQ(device_.GetObjectStateDueTime(schedule), std::nullopt);

    // Counted from the loop clock of the last pass, 0, so the state falls due at 1500. The pass at
    // 1499 leaves it armed and the one at 1500 takes it.
    device_.SetObjectStateDueAfter(schedule, 1500);
    PassAt(100, 1000);
    EXPECT_EQ(device_.GetLoopClockMilliseconds(), 1000u);
    EXPECT_EQ(device_.GetObjectStateDueTime(schedule), 1500u);
    PassAt(100, 1000);  // no time moved: nothing is stepped
    EXPECT_EQ(device_.GetObjectStateDueTime(schedule), 1500u);
    PassAt(101, 1499);
    EXPECT_EQ(device_.GetObjectStateDueTime(schedule), 1500u);
    PassAt(101, 1500);
    EXPECT_EQ(device_.GetObjectStateDueTime(schedule), std::nullopt);

    // Arming again replaces the earlier time; due now waits for a pass.
    device_.SetObjectStateDueAfter(schedule, 60'000);
    // Due now means the current loop clock, 1500, in place of 61500 from the line before.
    device_.SetObjectStateDueNow(schedule);
    EXPECT_EQ(device_.GetObjectStateDueTime(schedule), 1500u);
    PassAt(101, 1501);
    EXPECT_EQ(device_.GetObjectStateDueTime(schedule), std::nullopt);
}

TEST_F(DueStates, ASystemTimeCountsFromTheStartOfTheSecondTheLoopSawBegin) {
    const std::uint32_t log = AddState(BACnetObjectType::kTrendLog, 1);
    PassAt(100, 0);
    PassAt(100, 400);
    PassAt(101, 700);  // second 101 began by loop clock 700
    // Second 103 is two seconds after second 101, whose start was seen at 700, hence 700 + 2000 =
    // 2700.
    device_.SetObjectStateDueAtSystemTime(log, 103);
    EXPECT_EQ(device_.GetObjectStateDueTime(log), 2700u);
    PassAt(102, 2650);
    EXPECT_EQ(device_.GetObjectStateDueTime(log), 2700u);
    PassAt(103, 2700);
    EXPECT_EQ(device_.GetObjectStateDueTime(log), std::nullopt);
    // A time already reached, or far ahead: now, and no overflow.
    device_.SetObjectStateDueAtSystemTime(log, 90);
    EXPECT_EQ(device_.GetObjectStateDueTime(log), 2700u);
    // Turning this many seconds into milliseconds would wrap around, so the result just has to lie
    // far ahead.
    device_.SetObjectStateDueAtSystemTime(log, UINT64_MAX);
    EXPECT_GT(*device_.GetObjectStateDueTime(log), 2700u + 1'000'000'000u);
}

TEST_F(DueStates, EveryStateIsDueAfterTheHostsClockWasSet) {
    const std::uint32_t log = AddState(BACnetObjectType::kTrendLog, 1);
    const std::uint32_t timer = AddState(BACnetObjectType::kTimer, 2);
    PassAt(1000, 0);
    struct Case {
        const char* what;
        std::uint64_t now;
        std::uint64_t clockStep;
        bool jumped;
    };
    // The device compares the step of the system time with the elapsed milliseconds. From 1000 to
    // 1002 in 1001 ms is no jump, from 900 to 4000 in one second is. Two seconds within 10 ms
    // still pass as an ordinary step.
    const Case cases[] = {
        {"one second, rounded up", 1002, 1001, false},
        {"set back", 900, 500, true},
        {"set ahead of the elapsed time", 4000, 1000, true},
        {"two seconds within one", 4002, 10, false},
    };
    std::uint64_t clock = 0;
    for (const Case& c : cases) {
        // Armed again for every case, because a jump clears the times. An hour is longer than all
        // the clock steps together, so no state falls due by itself.
        device_.SetObjectStateDueAfter(log, 3'600'000);
        device_.SetObjectStateDueAfter(timer, 3'600'000);
        clock += c.clockStep;
        PassAt(c.now, clock);
        EXPECT_EQ(device_.GetObjectStateDueTime(log).has_value(), !c.jumped) << c.what;
        EXPECT_EQ(device_.GetObjectStateDueTime(timer).has_value(), !c.jumped) << c.what;
    }
}

TEST_F(DueStates, OnlyStatesOfSteppedTypesAreArmedAndTheyLeaveWithTheirObject) {
    const std::uint32_t analog = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogValue, 1);
    ASSERT_TRUE(device_.AddObject(analog, true, true));
    // Arming an object without a state does nothing, and it must not create one.
    device_.SetObjectStateDueNow(analog);  // no state
    EXPECT_EQ(device_.GetObjectStateDueTime(analog), std::nullopt);
    const std::uint32_t lifeSafety = AddState(BACnetObjectType::kLifeSafetyZone, 1);  // not stepped
    EXPECT_EQ(device_.GetObjectStateDueTime(lifeSafety), std::nullopt);

    const std::uint32_t schedule = AddState(BACnetObjectType::kSchedule, 1);
    ASSERT_TRUE(device_.DeleteObject(schedule));
    EXPECT_EQ(device_.GetObjectStateDueTime(schedule), std::nullopt);
    PassAt(10, 0);  // nothing left to step

    const std::uint32_t timer = AddState(BACnetObjectType::kTimer, 1);
    device_.Reset();
    EXPECT_EQ(device_.GetObjectStateDueTime(timer), std::nullopt);
    EXPECT_EQ(device_.GetLoopClockMilliseconds(), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack
