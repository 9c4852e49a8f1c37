#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetListOfReadAccessResults.h"
#include "stack/parameters/BACnetReadPropertyMultipleACK.h"
#include "stack/services/BACnetReadPropertyMultipleAckProcessor.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Device 5 (Object_Name "ABC", Description refused unknown-property), then
// Analog Input 1 (Present_Value 42.0).
constexpr const char* kTwoResults =
    "0C 02 00 00 05 1E 29 4D 4E 74 00 41 42 43 4F 29 1C 5E 91 02 91 20 5F 1F "
    "0C 00 00 00 01 1E 29 55 4E 44 42 28 00 00 4F 1F";

BACnetAbstractSyntaxType* Text(const char* text) {
    auto* value = new BACnetPrimitiveCharSTRING();
    value->SetValue(text, 0);
    return new BACnetAbstractSyntaxType(value);
}

// The ACK of kTwoResults, built an entry at a time.
struct TwoResults : BACnetReadPropertyMultipleACK {
    TwoResults() {
        InsertReadAccessResult(8, 5, 77, Text("ABC"), false, 0);
        InsertReadAccessResult(8, 5, 28, BACnetError(2, 32), false, 0);
        InsertReadAccessResult(0, 1, 85, new BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(42.0f)), false, 0);
    }
};

TEST(BACnetReadPropertyMultipleACK, Codec) {
    // Entries gather under the first result of their object.
    const TwoResults ack;
    ASSERT_EQ(ack.GetNumberOfReadAccessResults(), 2u);
    ExpectRoundTrip<BACnetReadPropertyMultipleACK>(ack, kTwoResults);
    ExpectEveryCutRefused<BACnetReadPropertyMultipleACK>(FromHex("0C 00 00 00 01 1E 29 55 4E 44 42 28 00 00 4F 1F"),
                                                         BACnetObjectBase::kNoContextTag, kAnyKind);

    // Each value is decoded as the datatype of its property in its object.
    BACnetReadPropertyMultipleACK decoded;
    const Octets octets = FromHex(kTwoResults);
    ExpectDecode(decoded, octets, static_cast<std::uint16_t>(octets.size()), nullptr, kNoRecord);
    const BACnetReadResult* presentValue = decoded.GetReadAccessResult(1)->GetListOfResults().GetElementAtOffset(0);
    const auto* value = static_cast<const BACnetAbstractSyntaxType*>(presentValue->GetPropertyValue());
    EXPECT_EQ(value->GetDatatypeAtOffset(0), BACnetStackDatatype::kReal);
    EXPECT_EQ(decoded.GetReadAccessResult(2), nullptr);

    // A result without entries is its identifier and an empty [1].
    BACnetReadPropertyMultipleACK empty;
    ASSERT_TRUE(empty.InsertReadAccessResultAndTakeControl(new BACnetReadAccessResult(8, 5)));
    EXPECT_FALSE(empty.InsertReadAccessResultAndTakeControl(nullptr));
    ExpectRoundTrip(empty, "0C 02 00 00 05 1E 1F");

    // An answer without results (every specification had no references)
    // writes nothing, and records nothing.
    BACnetReadPropertyMultipleACK noResults;
    noResults.SetValid(true);
    CodecResult nothing;
    const std::string log = CaptureStackLog([&] { nothing = EncodeValue(noResults); });
    EXPECT_EQ(nothing.octets, 0);
    ExpectRecord(nothing.error, kNoRecord, 0);
    EXPECT_EQ(log, "");

    ExpectDecodes<BACnetReadPropertyMultipleACK>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"one octet after the results", "0C 02 00 00 05 1E 1F 00", 0, "Failed to decode listOfReadAccessResults", 4},
        {"a choice tag [6]", "0C 02 00 00 05 1E 29 4D 6E 21 01 6F 1F", 0, "Failed to decode listOfReadAccessResults",
         4},
    });
}

TEST(BACnetReadPropertyMultipleACK, EncodeRefusals) {
    const TwoResults ack;
    const BACnetReadPropertyMultipleACK invalid;
    ExpectEncodeRefusals({
        {"no buffer", &ack, false, 64, {kAbort, 0, "Invalid parameters"}},
        {"no room", &ack, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 64, {kAbort, 0, "Invalid BACnetReadPropertyMultipleACK object"}},
    });
    // One octet too little: abort reason 4, and no line of the ACK's or the
    // list's own, so that the caller can grow its buffer or segment.
    const auto size = static_cast<std::uint16_t>(FromHex(kTwoResults).size());
    CodecResult result;
    const std::string log = CaptureStackLog([&] { result = EncodeValue(ack, static_cast<std::uint16_t>(size - 1)); });
    EXPECT_EQ(result.octets, 0);
    ExpectRecord(result.error, kAbort, 4);
    EXPECT_FALSE(Contains(log, "ReadPropertyMultipleACK")) << log;
    EXPECT_FALSE(Contains(log, "ListOfReadAccessResults")) << log;
}

TEST(BACnetListOfReadAccessResults, InsertsCopiesAndRendering) {
    BACnetListOfReadAccessResults list;
    ASSERT_TRUE(list.Insert(8, 5, 77, Text("A"), false, 0));
    ASSERT_TRUE(list.Insert(0, 1, 85, BACnetError(2, 32), false, 0));
    ASSERT_TRUE(list.Insert(0, 2, 85, BACnetError(1, 31), false, 0));
    RenderableAttributes attributes;
    EXPECT_TRUE(list.GetAttributes(attributes));
    EXPECT_EQ(attributes["count"], "3");
    const std::unique_ptr<BACnetObjectBase> clone(list.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&list));
    EXPECT_EQ(clone->GetDatatype(), 28);

    // An object out of range is refused (the value with it) and never joins
    // the list.
    StackLogCapture log;
    EXPECT_FALSE(list.Insert(1024, 1, 85, Text("B"), false, 0));
    EXPECT_EQ(list.GetNumberOfElements(), 3u);
}

// The client side: an answer with errors inside is no Error answer; the
// host hears of it once, through the Complex-ACK, so the processor tells
// nothing through CallbackReceivedError.
std::vector<std::vector<std::uint32_t>> reports;

void RecordError(std::uint8_t invokeId, std::uint32_t serviceChoice, std::uint32_t errorClass, std::uint32_t errorCode,
                 const std::uint8_t* /*connectionString*/, std::uint8_t connectionStringLength,
                 std::uint32_t /*networkPortInstance*/, std::uint16_t networkNumber, const std::uint8_t* /*mac*/,
                 std::uint8_t macLength, bool hasFirstFailedWrite, std::uint16_t objectType, std::uint32_t instance,
                 std::uint32_t property) {
    reports.push_back({invokeId, serviceChoice, errorClass, errorCode, connectionStringLength, networkNumber, macLength,
                       hasFirstFailedWrite, objectType, instance, property});
}

TEST(BACnetReadPropertyMultipleAckProcessor, LeavesTheErrorsToTheComplexAck) {
    const TwoResults ack;
    BACnetNetworkParameters peer;
    const std::uint8_t connection[] = {'p', 'e', 'e', 'r'};
    const std::uint8_t sadr[] = {0x0A, 0x0B};
    peer.SetConnectionString(connection, 4);
    peer.SetSourceNetwork(7);
    peer.SetSourceAddress(sadr, 2);
    BACnetStackCallbackTable callbacks{};
    BACnetStackErrorContainer error;

    reports.clear();
    callbacks.CallbackReceivedError = &RecordError;
    BACnetReadPropertyMultipleAckProcessor::Process(&callbacks, &ack, 9, &peer, &error);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(error.IsSet());

    StackLogCapture log;
    BACnetReadPropertyMultipleAckProcessor::Process(&callbacks, nullptr, 9, &peer, &error);
    BACnetReadPropertyMultipleAckProcessor::Process(&callbacks, &ack, 9, nullptr, &error);
    EXPECT_TRUE(log.Contains("read property multiple ack does not exist"));
    EXPECT_TRUE(log.Contains("networkParameters does not exist"));
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace ZyrBACnetStack
