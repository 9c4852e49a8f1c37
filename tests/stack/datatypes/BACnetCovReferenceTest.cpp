#include "stack/datatypes/BACnetCovReference.h"
#include "stack/datatypes/BACnetCovSubscriptionSpecification.h"
#include "tests/stack/support/CloneUnderFailingAllocations.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Present_Value, no increment, not time-stamped.
constexpr const char* kPresentValue = "0E 09 55 0F 29 00";

BACnetCovReference* Reference(std::uint32_t property, bool hasIncrement, float increment, bool timestamped) {
    auto* reference = new BACnetCovReference();
    reference->SetCovReference(property, false, 0, hasIncrement, increment, timestamped);
    return reference;
}

TEST(BACnetCovReference, Codec) {
    const auto plain = DecodedWhole<BACnetCovReference>(kPresentValue);
    EXPECT_FALSE(plain.HasCovIncrement());
    EXPECT_FALSE(plain.IsTimestamped());
    EXPECT_EQ(plain.GetMonitoredProperty().GetPropertyIdentifier(), 85u);
    ExpectRoundTrip(plain, kPresentValue);

    BACnetCovReference full;
    ASSERT_TRUE(full.SetCovReference(85, true, 2, true, 0.5f, true));
    ExpectRoundTrip(full, "0E 09 55 19 02 0F 1C 3F 00 00 00 29 01");
    EXPECT_FLOAT_EQ(full.GetCovIncrement(), 0.5f);
    ExpectEveryCutRefused<BACnetCovReference>(FromHex("0E 09 55 19 02 0F 1C 3F 00 00 00 29 01"),
                                              BACnetObjectBase::kNoContextTag, kAnyKind);
    // Setting it again without an increment leaves none behind.
    ASSERT_TRUE(full.SetCovReference(85, false, 0, false, 0.0f, false));
    EXPECT_EQ(EncodeValue(full).hex, kPresentValue);

    ExpectDecodeRefusals<BACnetCovReference>({
        {"", 0, "Error: Invalid parameters "},
        {"09 55 29 00", 0, "Error: Failed to decode the monitored property"},
        {"0E 09 55 0F 1C 3F 00", 4, "Error: covIncrement is present but malformed"},
        {"0E 09 55 0F 1C 3F 00 00 00", 5, "Error: Failed to decode the timestamped"},
    });
}

TEST(BACnetCovReference, EqualityRefusalsAndRendering) {
    const std::unique_ptr<BACnetCovReference> none(Reference(85, false, 0.0f, false));
    const std::unique_ptr<BACnetCovReference> zero(Reference(85, true, 0.0f, false));
    const std::unique_ptr<BACnetCovReference> stamped(Reference(85, false, 0.0f, true));
    const std::unique_ptr<BACnetCovReference> same(Reference(85, false, 0.0f, false));
    EXPECT_TRUE(none->IsEqual(same.get()));
    // An increment of 0 is written, an absent one is not.
    EXPECT_FALSE(none->IsEqual(zero.get()));
    EXPECT_FALSE(zero->IsEqual(none.get()));
    EXPECT_FALSE(none->IsEqual(stamped.get()));

    const BACnetCovReference empty;
    ExpectEncodeRefusals({
        {"no buffer", none.get(), false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", none.get(), true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetCovReference object"}},
        {"flag cut short", none.get(), true, 5, {kAbort, 4, "Unable to encode the timestamp"}},
    });
    EXPECT_EQ(ElementNames(*none), (std::vector<std::string>{"MonitoredProperty", "Timestamped"}));
    EXPECT_EQ(ElementNames(*zero), (std::vector<std::string>{"MonitoredProperty", "CovIncrement", "Timestamped"}));
}

TEST(BACnetCovSubscriptionSpecification, BuiltForAnObject) {
    BACnetCovSubscriptionSpecification specification(0, 1);
    EXPECT_FALSE(specification.IsValid());
    ExpectEncodeRefused(specification, true, 32, {kAbort, 0, "Invalid BACnetCovSubscriptionSpecification object"});
    ASSERT_TRUE(specification.InsertCovReferenceAndTakeControl(Reference(85, false, 0.0f, false)));
    EXPECT_TRUE(specification.IsValid());
    ExpectRoundTrip(specification, "0C 00 00 00 01 1E 0E 09 55 0F 29 00 1F");
    ASSERT_EQ(specification.GetNumberOfCovReferences(), 1u);
    EXPECT_EQ(specification.GetCovReference(1), nullptr);

    // Only the low 10 bits of the type count.
    const BACnetCovSubscriptionSpecification wrapped(1024 + 3, 5);
    EXPECT_EQ(wrapped.GetMonitoredObjectIdentifier().GetObjectType(), 3);
    EXPECT_EQ(wrapped.GetMonitoredObjectIdentifier().GetObjectInstance(), 5u);

    StackLogCapture log;
    EXPECT_FALSE(specification.InsertCovReferenceAndTakeControl(nullptr));
    EXPECT_TRUE(log.Contains("Failed to insert cov reference"));
}

TEST(BACnetCovSubscriptionSpecification, Codec) {
    constexpr const char* kTwo = "0C 00 00 00 01 1E 0E 09 55 0F 29 00 0E 09 67 0F 1C 3F 80 00 00 29 01 1F";
    const auto two = DecodedWhole<BACnetCovSubscriptionSpecification>(kTwo);
    ASSERT_EQ(two.GetNumberOfCovReferences(), 2u);
    ExpectRoundTrip(two, kTwo);
    ExpectEveryCutRefused<BACnetCovSubscriptionSpecification>(FromHex(kTwo), BACnetObjectBase::kNoContextTag, kAnyKind);
    // An empty list is valid.
    const auto none = DecodedWhole<BACnetCovSubscriptionSpecification>("0C 00 00 00 01 1E 1F");
    EXPECT_EQ(none.GetNumberOfCovReferences(), 0u);
    EXPECT_FALSE(none.IsEqual(&two));

    ExpectDecodeRefusals<BACnetCovSubscriptionSpecification>({
        {"", 0, "Error: Invalid parameters"},
        {"C4 00 00 00 01 1E 1F", 4, "Error: Failed to decode monitoredObjectIdentifier"},
        {"0C 00 00 00 01 1E 09 55 1F", 0, "Error: Failed to decode ListOfCovReferences"},
    });

    const std::unique_ptr<BACnetObjectBase> clone(two.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&two));
    EXPECT_NE(static_cast<BACnetCovSubscriptionSpecification&>(*clone).GetCovReference(0), nullptr);
    ExpectNoValidPartialClone(two);
    EXPECT_EQ(ElementNames(two), (std::vector<std::string>{"MonitoredObjectIdentifier", "ListOfCovReferences"}));
}

}  // namespace
}  // namespace ZyrBACnetStack
