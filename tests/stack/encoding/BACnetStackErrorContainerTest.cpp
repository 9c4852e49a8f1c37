#include "stack/encoding/BACnetStackErrorContainer.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

TEST(BACnetStackErrorContainer, LaterOutcomeOverwritesKindCodeAndClassOnly) {
    BACnetStackErrorContainer e;
    EXPECT_FALSE(e.IsSet());
    e.SetInvokeId(9);
    e.SetError(2, 37, 5);
    e.SetReject(4);
    EXPECT_EQ(e.GetKind(), BACnetStackErrorContainer::kReject);
    EXPECT_EQ(e.GetCode(), 4);
    EXPECT_EQ(e.GetErrorClass(), 0);
    EXPECT_TRUE(e.IsSet());
    EXPECT_TRUE(e.HasFirstFailedElementNumber());
    EXPECT_EQ(e.GetFirstFailedElementNumber(), 5u);
    EXPECT_EQ(e.GetInvokeId(), 9);

    e.SetAbort(255);
    EXPECT_EQ(e.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(e.GetCode(), 255);
}

TEST(BACnetStackErrorContainer, NestingDepthIsBoundedAndSurvivesClearAsTheInvokeIdDoes) {
    BACnetStackErrorContainer e;
    e.DecrementNestingDepth();
    EXPECT_EQ(e.GetNestingDepth(), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(e.IncrementNestingDepth());
    }
    e.SetInvokeId(0x2A);
    e.SetError(1, 31, 4);
    e.Clear();
    EXPECT_FALSE(e.IsSet());
    EXPECT_EQ(e.GetCode(), 0);
    EXPECT_EQ(e.GetErrorClass(), 0);
    EXPECT_FALSE(e.HasFirstFailedElementNumber());
    EXPECT_EQ(e.GetNestingDepth(), 3);
    EXPECT_EQ(e.GetInvokeId(), 0x2A);

    for (int i = 3; i < 32; ++i) {
        ASSERT_TRUE(e.IncrementNestingDepth());
    }
    EXPECT_FALSE(e.IncrementNestingDepth());
    EXPECT_EQ(e.GetNestingDepth(), 32);
}

}  // namespace
}  // namespace ZyrBACnetStack
