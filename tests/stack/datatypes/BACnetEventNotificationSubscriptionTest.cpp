/*
 * Covers three values used for forwarding notifications: a subscription with a limited lifetime, a
 * port permission and a process selection. Each is decoded from hex or built through setters, then
 * checked for its range limits and its encoding. A setter-built value becomes valid only once its
 * required members are present, and a refused setter leaves the earlier value in place. The
 * subscription also separates full equality from being the same list entry.
 */
#include "stack/datatypes/BACnetEventNotificationSubscription.h"
#include "stack/datatypes/BACnetPortPermission.h"
#include "stack/datatypes/BACnetProcessIdSelection.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The values of a Notification Forwarder's subscriptions and filters.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

using Subscription = BACnetEventNotificationSubscription;

// The recipient in context tag 0: a device choice (0C) holding type 8, instance 5. The vectors
// below append process (19), confirmed flag (29) and time remaining (39).
constexpr const char* kDevice5 = "0E 0C 02 00 00 05 0F";

TEST(BACnetEventNotificationSubscription, TimeRemainingIsNeverZero) {
    // Zero is well-formed as an Unsigned, so it is the value rule that refuses it and not the tag
    // decoding.
    ExpectDecodeRejected<Subscription>(std::string(kDevice5) + " 19 07 29 01 39 00", 0,
                                       "Invalid timeRemaining=[0] decoded - time-remaining shall never be zero");
    auto subscription = DecodedWhole<Subscription>(std::string(kDevice5) + " 19 07 29 01 39 3C");
    EXPECT_TRUE(subscription.SatisfiesValueConstraint());
    StackLogCapture log;
    EXPECT_FALSE(subscription.SetTimeRemaining(0));
    EXPECT_TRUE(log.Contains("Invalid timeRemaining=[0] - time-remaining shall never be zero"));
    // The refused zero must not overwrite the 60 (3C) that was decoded before.
    EXPECT_EQ(subscription.GetTimeRemaining(), 60u);
}

TEST(BACnetEventNotificationSubscription, OneListEntryPerRecipientAndProcess) {
    // The first two differ in the confirmed flag and in the time, 60 against 30 (1E), but share
    // device 5 and process 7. That makes them one list entry with two different contents. The
    // third changes only the process, to 8, and is a separate entry.
    const auto sixty = DecodedWhole<Subscription>(std::string(kDevice5) + " 19 07 29 01 39 3C");
    const auto thirty = DecodedWhole<Subscription>(std::string(kDevice5) + " 19 07 29 00 39 1E");
    const auto otherProcess = DecodedWhole<Subscription>(std::string(kDevice5) + " 19 08 29 01 39 3C");
    EXPECT_TRUE(sixty.IsSameListEntry(&thirty));
    EXPECT_FALSE(sixty.IsEqual(&thirty));
    EXPECT_FALSE(sixty.IsSameListEntry(&otherProcess));
    EXPECT_EQ(ElementNames(sixty), (std::vector<std::string>{"Recipient", "ProcessIdentifier",
                                                             "IssueConfirmedNotifications", "TimeRemaining"}));
}

TEST(BACnetEventNotificationSubscription, BuiltBySetters) {
    Subscription subscription;
    // A default recipient has no choice made, so it is refused before it can get into the
    // subscription.
    EXPECT_FALSE(subscription.SetRecipient(BACnetRecipient()));
    ASSERT_TRUE(subscription.SetRecipient(DecodedWhole<BACnetRecipient>("0C 02 00 00 05")));
    ASSERT_TRUE(subscription.SetProcessIdentifier(7));
    ASSERT_TRUE(subscription.SetIssueConfirmedNotifications(true));
    EXPECT_FALSE(subscription.IsValid()) << "no time remaining yet";
    ASSERT_TRUE(subscription.SetTimeRemaining(60));
    ExpectRoundTrip(subscription, std::string(kDevice5) + " 19 07 29 01 39 3C");
}

TEST(BACnetPortPermission, PortIdsAreUnsigned8) {
    // 01 00 is a correct two-octet Unsigned of 256, one above the limit. The range has to be
    // checked on the wide value, because narrowing it to 8 bits first would turn it into port 0.
    ExpectDecodeRejected<BACnetPortPermission>("0A 01 00 19 01", 0,
                                               "Invalid decoded portId=[256], must be between 0 and 255 inclusively");
    const auto permission = DecodedWhole<BACnetPortPermission>("09 FF 19 00");
    EXPECT_EQ(permission.GetPortId(), 255);
    EXPECT_FALSE(permission.GetEnabled());

    BACnetPortPermission built;
    // The setters may run in any order, but the enabled flag alone does not make the permission
    // valid.
    ASSERT_TRUE(built.SetEnabled(true));
    EXPECT_FALSE(built.IsValid()) << "no port id yet";
    ASSERT_TRUE(built.SetPortId(1));
    ExpectRoundTrip(built, "09 01 19 01");
}

// The choice is made by application tag: Null (00) stands for any process and Unsigned (21 07) for
// process 7.
TEST(BACnetProcessIdSelection, ApplicationTaggedArms) {
    const auto any = DecodedWhole<BACnetProcessIdSelection>("00");
    EXPECT_TRUE(any.IsAnyProcess());
    ExpectRoundTrip(any, "00");
    const auto seven = DecodedWhole<BACnetProcessIdSelection>("21 07");
    EXPECT_EQ(seven.GetProcessIdentifier(), 7u);
    ExpectRoundTrip(seven, "21 07");
    EXPECT_FALSE(any.IsEqual(&seven));
    EXPECT_EQ(ElementNames(seven), std::vector<std::string>{"ProcessIdentifier"});
    EXPECT_EQ(ElementNames(any), std::vector<std::string>{"NullValue"});

    // 09 07 has a plausible content but a context tag, 11 is an application Boolean, and 22 01
    // promises two octets but brings one.
    ExpectDecodeRefusals<BACnetProcessIdSelection>({
        {"09 07", 4, "BACnetProcessIdSelection variants are application-tagged, got a context tag"},
        {"11", 4, "Invalid BACnetProcessIdSelection application tag=[1]"},
        {"22 01", 4, "Failed to decode process-identifier"},
    });
    // The buffer is large enough, so the refusal comes from the missing choice and not from a lack
    // of room.
    ExpectEncodeRefused(BACnetProcessIdSelection(), true, kEnoughRoom,
                        {kAbort, 0, "Invalid BACnetProcessIdSelection object"});
}

}  // namespace
}  // namespace ZyrBACnetStack
