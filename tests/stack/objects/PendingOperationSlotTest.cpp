/*
 * Checks a slot that holds one delayed operation, which CountDown releases once its time has run
 * out and Take releases early.
 */
#include "stack/objects/PendingOperationSlot.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

TEST(PendingOperationSlot, CountsDownToItsActionAndRunsItInThePassThatReachesIt) {
    PendingOperationSlot slot;
    // The 9s show that a call returning false leaves the action untouched.
    PendingOperationSlot::Action action{9, 9};
    EXPECT_FALSE(slot.IsPending());
    EXPECT_FALSE(slot.CountDown(1000, action));
    EXPECT_FALSE(slot.Take(action));
    EXPECT_EQ(action.operation, 9);

    slot.Set(2, 8, 500);
    EXPECT_FALSE(slot.CountDown(200, action));
    EXPECT_EQ(slot.GetRemainingMilliseconds(), 300u);
    // Exactly the remaining time: it runs now.
    EXPECT_TRUE(slot.CountDown(300, action));
    EXPECT_EQ(action.operation, 2);
    EXPECT_EQ(action.priority, 8);
    EXPECT_FALSE(slot.IsPending());
    EXPECT_EQ(slot.GetPriority(), 0);

    // More than the remaining time, and a take before its time.
    slot.Set(1, 3, 100);
    // A pass may be longer than the time left: 5000 against 100 must release the action, not wrap
    // below zero.
    EXPECT_TRUE(slot.CountDown(5000, action));
    EXPECT_EQ(action.operation, 1);
    slot.Set(1, 4, 100);
    EXPECT_TRUE(slot.Take(action));
    EXPECT_EQ(action.priority, 4);
    EXPECT_FALSE(slot.IsPending());
    slot.Set(1, 4, 100);
    slot.Clear();
    EXPECT_FALSE(slot.CountDown(100, action));
}

}  // namespace
}  // namespace ZyrBACnetStack
