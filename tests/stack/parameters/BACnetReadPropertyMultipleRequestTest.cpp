#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetListOfReadAccessSpecifications.h"
#include "stack/parameters/BACnetReadPropertyMultipleRequest.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Device 1 (Object_Name, Description), then Analog Input 1 (Present_Value).
constexpr const char* kTwoSpecifications = "0C 02 00 00 01 1E 09 4D 09 1C 1F 0C 00 00 00 01 1E 09 55 1F";

BACnetReadPropertyMultipleRequest TwoSpecifications() {
    BACnetReadPropertyMultipleRequest request;
    request.InsertReadAccessSpecification(8, 1, 77, false, 0);
    request.InsertReadAccessSpecification(0, 1, 85, false, 0);
    request.InsertReadAccessSpecification(8, 1, 28, false, 0);
    return request;
}

// `count` references to Present_Value under one specification of Analog Input 1.
Octets SpecificationWithReferences(std::size_t count) {
    Octets octets = FromHex("0C 00 00 00 01 1E");
    for (std::size_t i = 0; i < count; ++i) {
        octets.push_back(0x09);
        octets.push_back(0x55);
    }
    octets.push_back(0x1F);
    return octets;
}

TEST(BACnetReadPropertyMultipleRequest, Codec) {
    // Inserts gather under the first specification of their object, in the
    // order of the calls; objects stand in the order of their first insert.
    const BACnetReadPropertyMultipleRequest request = TwoSpecifications();
    ExpectRoundTrip(request, kTwoSpecifications);
    ExpectEveryCutRefused<BACnetReadPropertyMultipleRequest>(FromHex("0C 02 00 00 01 1E 09 4D 09 1C 1F"),
                                                             BACnetObjectBase::kNoContextTag);
    const auto& list = request.GetListOfReadAccessSpecifications();
    ASSERT_EQ(list.GetNumberOfElements(), 2u);
    EXPECT_EQ(list.GetElementAtOffset(0)->GetNumberOfPropertyReferences(), 2u);
    RenderableAttributes attributes;
    EXPECT_TRUE(list.GetAttributes(attributes));
    EXPECT_EQ(attributes["count"], "2");

    // A specification without references is valid as it came; so is the
    // request.
    const BACnetReadPropertyMultipleRequest empty = [] {
        BACnetReadPropertyMultipleRequest decoded;
        ExpectDecode(decoded, FromHex("0C 02 00 00 01 1E 1F"), 7, nullptr, kNoRecord);
        return decoded;
    }();
    EXPECT_EQ(empty.GetListOfReadAccessSpecifications().GetElementAtOffset(0)->GetNumberOfPropertyReferences(), 0u);

    // Every octet belongs to a specification: one more fails the whole
    // request, which is then empty and not valid.
    BACnetReadPropertyMultipleRequest trailing;
    ExpectDecode(trailing, FromHex(std::string(kTwoSpecifications) + " 00"), 0,
                 "Failed to decode listOfReadAccessSpecifications", 4);
    EXPECT_EQ(trailing.GetListOfReadAccessSpecifications().GetNumberOfElements(), 0u);
    ExpectDecodes<BACnetReadPropertyMultipleRequest>({{"no octets", "", 0, "Invalid parameters", 0}});

    // The list of references takes 4096 elements, not one more.
    BACnetReadPropertyMultipleRequest largest;
    const Octets most = SpecificationWithReferences(4096);
    ExpectDecode(largest, most, static_cast<std::uint16_t>(most.size()), nullptr, kNoRecord);
    BACnetReadPropertyMultipleRequest tooMany;
    ExpectDecodeRefused(tooMany, SpecificationWithReferences(4097),
                        {kAbort, 1, "element count exceeds STACK_OPTION_MAX_SEQUENCE_OF_ELEMENTS=[4096]"});
}

TEST(BACnetReadPropertyMultipleRequest, InsertsEqualityAndRefusals) {
    BACnetReadPropertyMultipleRequest indexed;
    ASSERT_TRUE(indexed.InsertReadAccessSpecification(8, 5, 76, true, 0));
    EXPECT_EQ(EncodeValue(indexed).hex, "0C 02 00 00 05 1E 09 4C 19 00 1F");

    // A specification for an object out of range is refused and never
    // joins the list.
    StackLogCapture log;
    EXPECT_FALSE(indexed.InsertReadAccessSpecification(1024, 5, 77, false, 0));
    EXPECT_TRUE(log.Contains("Failed to insert read access specification into list"));
    EXPECT_EQ(indexed.GetListOfReadAccessSpecifications().GetNumberOfElements(), 1u);

    BACnetReadPropertyMultipleRequest reversed;
    reversed.InsertReadAccessSpecification(0, 1, 85, false, 0);
    reversed.InsertReadAccessSpecification(8, 1, 77, false, 0);
    reversed.InsertReadAccessSpecification(8, 1, 28, false, 0);
    const BACnetReadPropertyMultipleRequest request = TwoSpecifications();
    EXPECT_FALSE(reversed.IsEqual(&request));
    const std::unique_ptr<BACnetObjectBase> clone(request.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&request));

    RenderableElementList elements;
    EXPECT_TRUE(request.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 1u);
    EXPECT_EQ(request.GetServiceChoice(), 14u);

    const BACnetReadPropertyMultipleRequest invalid;
    ExpectEncodeRefusals({
        {"no buffer", &request, false, 32, {kAbort, 0, "Invalid parameters"}},
        {"no room", &request, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 32, {kAbort, 0, "Invalid BACnetReadPropertyMultipleRequest object"}},
        // Any element that fails is abort reason 0, a lack of room too.
        {"too little room", &request, true, 12, {kAbort, 0, "Error encoding a list item"}},
    });
}

TEST(BACnetListOfReadAccessSpecifications, Copies) {
    BACnetListOfReadAccessSpecifications list;
    ASSERT_TRUE(list.Insert(8, 1, 77, false, 0));
    ASSERT_TRUE(list.Insert(0, 1, 85, false, 0));
    BACnetListOfReadAccessSpecifications copy(list);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_TRUE(copy.IsEqual(&list));
    const BACnetListOfReadAccessSpecifications& itself = copy;
    copy = itself;
    EXPECT_EQ(copy.GetNumberOfElements(), 2u);
    BACnetListOfReadAccessSpecifications assigned;
    assigned = list;
    EXPECT_TRUE(assigned.IsEqual(&list));
    const std::unique_ptr<BACnetObjectBase> clone(list.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&list));
    EXPECT_EQ(clone->GetDatatype(), 29);
}

}  // namespace
}  // namespace ZyrBACnetStack
