/*
 * Drives a notification forwarder through its property calls, its subscription clock and its retry
 * queue, with no network or device behind it. Values go in as BACnetAbstractSyntaxType holders
 * built by the helpers, and refusals are checked through the error container the call fills in,
 * for the subscription list also through the entries left behind. Time is passed in as plain
 * numbers, so expiry and ageing run without waiting. Steps within a test build on one another,
 * because one forwarder is carried from its first write to its last check.
 */
#include "stack/datatypes/BACnetEventNotificationSubscription.h"
#include "stack/datatypes/BACnetPortPermission.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/events/BACnetStackNotificationForwarder.h"
#include "tests/stack/events/FaultAlgorithmTestValues.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Property = BACnetPropertyIdentifier;
using Forwarder = BACnetStackNotificationForwarder;

// Returns a bare pointer that the caller must hand to an owner, as the callers here do with
// InsertObjectAndTakeOwnership. The device number doubles as the process identifier, so
// subscriptions of different devices differ in both.
BACnetEventNotificationSubscription* Subscription(std::uint32_t device, std::uint32_t minutes) {
    auto* subscription = new BACnetEventNotificationSubscription();
    BACnetRecipient recipient;
    recipient.SetDevice(BACnetPrimitiveObjectIdentifier(BACnetObjectType::kDevice, device));
    subscription->SetRecipient(recipient);
    subscription->SetProcessIdentifier(device);
    subscription->SetTimeRemaining(minutes);
    return subscription;
}

// A list of `count` subscriptions of devices 1 to `count`.
BACnetAbstractSyntaxType Subscriptions(std::uint32_t count, std::uint32_t minutes = 10) {
    BACnetAbstractSyntaxType list;
    list.SetValid(true);
    for (std::uint32_t device = 1; device <= count; ++device) {
        list.InsertObjectAndTakeOwnership(Subscription(device, minutes));
    }
    return list;
}

// Addresses the property as a whole: false and 0 stand for no array index, where the port filter
// test passes true and 1 to reach element 1.
bool Write(Forwarder& forwarder, std::uint32_t property, const BACnetAbstractSyntaxType& value,
           BACnetStackErrorContainer& error) {
    return forwarder.SetProperty(property, false, 0, &error, &value);
}

TEST(BACnetStackNotificationForwarder, SubscribedRecipientsAreWrittenWholeOrNotAtAll) {
    Forwarder forwarder;
    BACnetStackErrorContainer error;
    // The limit is inclusive: 32 entries fit, and the 33 written next are too many by themselves.
    ASSERT_TRUE(Write(forwarder, Property::kSubscribedRecipients, Subscriptions(32), error));
    EXPECT_EQ(forwarder.GetSubscribedRecipients().size(), 32U);
    {
        StackLogCapture log;
        EXPECT_FALSE(Write(forwarder, Property::kSubscribedRecipients, Subscriptions(33), error));
        EXPECT_TRUE(log.Contains("Subscribed_Recipients write would exceed the maximum of 32 entries"));
    }
    EXPECT_EQ(error.GetErrorClass(), BACnetErrorClass::kResources);
    ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kNoSpaceToAddListElement);
    // An element of another datatype refuses the whole list.
    BACnetAbstractSyntaxType mixed = Subscriptions(2);
    // Two good subscriptions come before the wrong element, so storing elements one by one until
    // the first bad one would show. The count of 32 below proves that the list kept its former
    // entries.
    mixed.InsertObjectAndTakeOwnership(new BACnetPrimitiveBOOL(true));
    BACnetStackErrorContainer refused;
    EXPECT_FALSE(forwarder.SetProperty(Property::kSubscribedRecipients, false, 0, &refused, &mixed));
    ExpectRecord(refused, BACnetStackErrorContainer::kError, BACnetErrorCode::kInvalidDataType);
    EXPECT_EQ(forwarder.GetSubscribedRecipients().size(), 32U);

    // Removing one that is not there removes nothing.
    BACnetAbstractSyntaxType absent;
    // Devices 1 to 32 are stored, so device 40 matches nothing.
    absent.InsertObjectAndTakeOwnership(Subscription(40, 10));
    BACnetStackErrorContainer notFound;
    EXPECT_FALSE(forwarder.RemoveProperty(Property::kSubscribedRecipients, &absent, &notFound));
    ExpectRecord(notFound, BACnetStackErrorContainer::kError, BACnetErrorCode::kListElementNotFound);
    // Failed elements are numbered from 1, so this is the sole entry of the request and not an
    // index from 0.
    EXPECT_EQ(notFound.GetFirstFailedElementNumber(), 1U);
    BACnetAbstractSyntaxType present;
    // The stored subscription of device 5 has 10 minutes left and this one names 99, so the
    // remaining time plays no part in the match. Removing it leaves 32 - 1 = 31.
    present.InsertObjectAndTakeOwnership(Subscription(5, 99));
    ASSERT_TRUE(forwarder.RemoveProperty(Property::kSubscribedRecipients, &present, &notFound));
    EXPECT_EQ(forwarder.GetSubscribedRecipients().size(), 31U);
}

TEST(BACnetStackNotificationForwarder, SubscriptionsExpireByWholeMinutes) {
    Forwarder forwarder;
    BACnetStackErrorContainer error;
    ASSERT_TRUE(Write(forwarder, Property::kSubscribedRecipients, Subscriptions(1, 2), error));
    constexpr std::int64_t kStart = 10000;
    // The first call has no earlier time to compare with, so it takes kStart as the reference and
    // counts nothing down. The result says whether a subscription was removed, not whether minutes
    // were counted.
    EXPECT_FALSE(forwarder.ExpireSubscriptions(kStart));
    // 59 seconds are short of a whole minute, so both minutes remain.
    EXPECT_FALSE(forwarder.ExpireSubscriptions(kStart + 59));
    EXPECT_EQ(forwarder.GetSubscribedRecipients()[0].GetTimeRemaining(), 2U);
    // A clock gone back starts counting again.
    EXPECT_FALSE(forwarder.ExpireSubscriptions(kStart - 600));
    // The reference is now 9400, set by the call before. 9460 is 60 seconds later, so 2 minutes
    // become 1, and the result stays false because nothing ran out.
    EXPECT_FALSE(forwarder.ExpireSubscriptions(kStart - 540));
    EXPECT_EQ(forwarder.GetSubscribedRecipients()[0].GetTimeRemaining(), 1U);
    // 9520 is another 60 seconds on: 1 becomes 0, the entry is removed and the call reports true.
    EXPECT_TRUE(forwarder.ExpireSubscriptions(kStart - 480));
    EXPECT_TRUE(forwarder.GetSubscribedRecipients().empty());
}

TEST(BACnetStackNotificationForwarder, PropertyRefusals) {
    Forwarder forwarder;
    const BACnetAbstractSyntaxType one = Holding(new BACnetPrimitiveENUM(1));
    BACnetStackErrorContainer error;
    // Reliability can be written only while Out_Of_Service is true, so the same value is refused
    // here and accepted after the write of Out_Of_Service below.
    EXPECT_FALSE(forwarder.SetProperty(Property::kReliability, false, 0, &error, &one));
    ExpectRecord(error, BACnetStackErrorContainer::kError, BACnetErrorCode::kWriteAccessDenied);
    ASSERT_TRUE(Write(forwarder, Property::kOutOfService, Holding(new BACnetPrimitiveBOOL(true)), error));
    ASSERT_TRUE(forwarder.SetProperty(Property::kReliability, false, 0, &error, &one));
    BACnetAbstractSyntaxType reliability;
    ASSERT_TRUE(forwarder.GetProperty(Property::kReliability, false, 0, &error, &reliability));
    // The value comes back as an application-tagged Enumerated: tag 9 with a length of 1, then the
    // value 1.
    EXPECT_EQ(EncodeValue(reliability).hex, "91 01");

    BACnetPortPermission permission;
    permission.SetPortId(1);
    permission.SetEnabled(true);
    const BACnetAbstractSyntaxType written = Holding(permission.Clone());
    BACnetStackErrorContainer emptyArray;
    // Array elements start at 1, but the filter is still empty, so even element 1 is out of range.
    // A write by index does not extend the array.
    EXPECT_FALSE(forwarder.SetProperty(Property::kPortFilter, true, 1, &emptyArray, &written));
    ExpectRecord(emptyArray, BACnetStackErrorContainer::kError, BACnetErrorCode::kInvalidArrayIndex);
    BACnetPortPermission disabled;
    disabled.SetPortId(1);
    disabled.SetEnabled(false);
    // The forwarder's own setter gives the array its one entry, for port 1. Only then has the
    // write to element 1 something to replace, and it turns enabled from false to true.
    forwarder.SetPortFilter({disabled});
    ASSERT_TRUE(forwarder.SetProperty(Property::kPortFilter, true, 1, &error, &written));
    EXPECT_TRUE(forwarder.GetPortFilter()[0].GetEnabled());
    BACnetStackErrorContainer whole;
    // The value that was just accepted for element 1 is refused for the whole property, so the
    // filter is open to writes by element only.
    EXPECT_FALSE(forwarder.SetProperty(Property::kPortFilter, false, 0, &whole, &written));
    ExpectRecord(whole, BACnetStackErrorContainer::kError, BACnetErrorCode::kWriteAccessDenied);
}

// How the deliveries of one retry pass go.
struct Recipient {
    // The callback is a plain function whose context is passed as null, so its state has to be
    // static. It outlives a test, which is why the test sets both fields before its first retry
    // pass.
    static inline bool reachable = false;
    static inline int attempts = 0;
    static bool Deliver(void*, const Forwarder::PendingDelivery&) {
        ++attempts;
        return reachable;
    }
};

TEST(BACnetStackNotificationForwarder, PendingDeliveriesAreBounded) {
    Forwarder forwarder;
    forwarder.SetObjectInstance(3);
    constexpr std::uint64_t kNow = 5000;
    {
        StackLogCapture log;
        // Entry i is queued at kNow + i. The last two find the queue full and push out one oldest
        // entry apiece, so the entries of kNow and kNow + 1 are gone and the survivors start at
        // kNow + 2.
        for (std::size_t i = 0; i < Forwarder::kMaxPendingDeliveries + 2; ++i) {
            forwarder.QueuePendingDelivery(Forwarder::PendingDelivery(), kNow + i);
        }
        EXPECT_EQ(forwarder.GetPendingDeliveryCount(), Forwarder::kMaxPendingDeliveries);
        EXPECT_TRUE(
            log.Contains("Notification Forwarder [3] dropped the 1 oldest pending deliveries: the queue is full"));
    }
    Recipient::reachable = false;
    Recipient::attempts = 0;
    std::size_t remaining = 0;
    // A failed delivery is kept: the pass returns 0 delivered, and the whole queue is left for the
    // next one.
    EXPECT_EQ(forwarder.RetryPendingDeliveries(&Recipient::Deliver, nullptr, kNow + 100, &remaining), 0U);
    EXPECT_EQ(remaining, Forwarder::kMaxPendingDeliveries);
    // An hour later the oldest have waited too long: one line for all of them.
    {
        StackLogCapture log;
        // Survivor k was queued at kNow + 2 + k, so its age here is kMaxPendingAge + 10 - k.
        // Survivors 0 to 9 are over the limit and are dropped; survivor 10 is exactly at the limit
        // and stays.
        EXPECT_EQ(forwarder.RetryPendingDeliveries(&Recipient::Deliver, nullptr,
                                                   kNow + 2 + Forwarder::kMaxPendingAge + 10, &remaining),
                  0U);
        EXPECT_EQ(remaining, Forwarder::kMaxPendingDeliveries - 10);
        EXPECT_TRUE(log.Contains("dropped the 10 oldest pending deliveries: they waited too long"));
    }
    Recipient::reachable = true;
    // The time is the same as in the pass before, so no more entries age out, and the result
    // counts the entries delivered.
    EXPECT_EQ(forwarder.RetryPendingDeliveries(&Recipient::Deliver, nullptr, kNow + 2 + Forwarder::kMaxPendingAge + 10,
                                               &remaining),
              Forwarder::kMaxPendingDeliveries - 10);
    EXPECT_EQ(remaining, 0U);
    EXPECT_EQ(forwarder.GetPendingDeliveryCount(), 0U);
}

}  // namespace
}  // namespace ZyrBACnetStack
