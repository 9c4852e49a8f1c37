#include "stack/datatypes/BACnetCOVMultipleSubscription.h"
#include "stack/datatypes/BACnetCovReference.h"
#include "stack/datatypes/BACnetCovSubscriptionSpecification.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/datatypes/BACnetRecipientProcess.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Process 18 of device 5, confirmed, 60 s left, a delay of 5 s: Present_Value
// of Analog Input 1, time-stamped.
const std::string kEntry =
    "0E 0E 0C 02 00 00 05 0F 19 12 0F 19 01 29 3C 39 05 4E 0C 00 00 00 01 1E 0E 09 55 0F 29 01 1F 4F";

BACnetCOVMultipleSubscription Built(std::uint32_t timeRemaining) {
    BACnetRecipient recipient;
    recipient.SetDevice(BACnetPrimitiveObjectIdentifier(8, 5));
    BACnetCOVMultipleSubscription entry(BACnetRecipientProcess(recipient, 18), true, timeRemaining, 5);
    auto* specification = new BACnetCovSubscriptionSpecification(0, 1);
    auto* reference = new BACnetCovReference();
    reference->SetCovReference(85, false, 0, false, 0.0f, true);
    specification->InsertCovReferenceAndTakeControl(reference);
    entry.InsertCovSubscriptionSpecificationAndTakeControl(specification);
    return entry;
}

TEST(BACnetCOVMultipleSubscription, Codec) {
    const BACnetCOVMultipleSubscription entry = Built(60);
    ExpectRoundTrip(entry, kEntry);
    const auto decoded = DecodedWhole<BACnetCOVMultipleSubscription>(kEntry);
    EXPECT_TRUE(decoded.IsEqual(&entry));
    EXPECT_EQ(decoded.GetRecipient().GetProcessIdentifier(), 18u);
    EXPECT_TRUE(decoded.GetIssueConfirmedNotifications());
    EXPECT_EQ(decoded.GetTimeRemaining(), 60u);
    EXPECT_EQ(decoded.GetMaxNotificationDelay(), 5u);
    ASSERT_EQ(decoded.GetNumberOfSpecifications(), 1u);
    const BACnetCOVMultipleSubscription shorter = Built(59);
    EXPECT_FALSE(decoded.IsEqual(&shorter));

    // No specification yet: an empty list, still valid.
    BACnetRecipient recipient;
    recipient.SetDevice(BACnetPrimitiveObjectIdentifier(8, 5));
    const BACnetCOVMultipleSubscription empty(BACnetRecipientProcess(recipient, 18), false, 0, 0);
    ExpectRoundTrip(empty, "0E 0E 0C 02 00 00 05 0F 19 12 0F 19 00 29 00 39 00 4E 4F");

    // The property's element class comes from the object factory.
    const std::unique_ptr<BACnetObjectBase> made(
        BACnetAbstractSyntaxType::ObjectFactory(BACnetStackDatatype::kCOVMultipleSubscription));
    ASSERT_NE(dynamic_cast<BACnetCOVMultipleSubscription*>(made.get()), nullptr);
}

TEST(BACnetCOVMultipleSubscription, Refusals) {
    ExpectDecodes<BACnetCOVMultipleSubscription>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"no recipient", "19 01 29 3C 39 05 4E 4F", 0, "Failed to decode recipient", 0},
        {"no delay", "0E 0E 0C 02 00 00 05 0F 19 12 0F 19 01 29 3C 4E 4F", 0, "Failed to decode maxNotificationDelay",
         4},
        {"no list", "0E 0E 0C 02 00 00 05 0F 19 12 0F 19 01 29 3C 39 05", 0,
         "Failed to decode listOfCovSubscriptionSpecification", 0},
    });
    ExpectEveryCutRefused<BACnetCOVMultipleSubscription>(FromHex(kEntry), BACnetObjectBase::kNoContextTag, kAnyKind);

    const BACnetCOVMultipleSubscription notSet(BACnetRecipientProcess(), true, 60, 5);
    EXPECT_FALSE(notSet.IsValid());
    const BACnetCOVMultipleSubscription entry = Built(60);
    ExpectEncodeRefusals({
        {"not valid", &notSet, true, 40, {kAbort, 0, "Invalid BACnetCOVMultipleSubscription object"}},
        {"one octet short", &entry, true, 31, {kAbort, 4, "Failed to encode listOfCOVSubscriptionSpecifications"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
