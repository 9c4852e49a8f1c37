#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetNameValue.h"
#include "stack/datatypes/BACnetNameValueCollection.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr const char* kRoom = "0D 05 00 72 6F 6F 6D";                     // name "room", no value
constexpr const char* kRoomReal = "0D 05 00 72 6F 6F 6D 44 41 A0 00 00";  // and REAL 20
constexpr const char* kRoomDateTime = "0D 05 00 72 6F 6F 6D A4 7B 0B 0E 02 B4 17 3B 3B 63";
// "room" without a value, then "ab" = 20.0.
constexpr const char* kTwoMembers = "0E 0D 05 00 72 6F 6F 6D 0B 00 61 62 44 41 A0 00 00 0F";

TEST(BACnetNameValue, Codec) {
    for (const char* hex : {kRoom, kRoomReal, kRoomDateTime, "0D 05 00 72 6F 6F 6D A4 7B 0B 0E 02"}) {
        ExpectRoundTrip(DecodedWhole<BACnetNameValue>(hex), hex);
    }
    EXPECT_EQ(DecodedWhole<BACnetNameValue>(kRoom).GetValue(), nullptr);
    // A Date directly followed by a Time is the date-time form; a lone Date is a Date.
    const auto dateTime = DecodedWhole<BACnetNameValue>(kRoomDateTime);
    ASSERT_NE(dateTime.GetValue(), nullptr);
    EXPECT_EQ(dateTime.GetValue()->GetDatatype(), BACnetStackDatatype::kDateTime);
    EXPECT_EQ(DecodedWhole<BACnetNameValue>("0D 05 00 72 6F 6F 6D A4 7B 0B 0E 02").GetValue()->GetDatatype(),
              BACnetStackDatatype::kDate);
    // The name ends an entry without a value where the next entry begins.
    BACnetNameValue first;
    EXPECT_EQ(DecodeValue(first, "0D 05 00 72 6F 6F 6D 0B 00 61 62").octets, 7);
    EXPECT_EQ(first.GetValue(), nullptr);
    // Cut short, the octets are refused, but where a shorter name-value ends:
    // after the name, and after the date of a date-time.
    const Octets full = FromHex(kRoomDateTime);
    for (std::size_t cut = 1; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        BACnetNameValue value;
        CodecResult result;
        CaptureStackLog([&] {
            result = DecodeValue(value, Octets(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(cut)));
        });
        EXPECT_EQ(result.octets, cut == 7 || cut == 12 ? cut : 0);
        EXPECT_EQ(result.error.IsSet(), result.octets == 0);
    }
}

TEST(BACnetNameValue, Refusals) {
    ExpectDecodeRefusals<BACnetNameValue>({
        {"", 0, "Invalid parameters"},
        {"75 00 72 6F 6F 6D", 4, "Failed to decode name"},
        {"0D 05 00 72 6F 6F 6D E1 00", 4, "Unsupported value primitive tag=[14]"},
        {"0D 05 00 72 6F 6F 6D 44 41 A0", 4, "Failed to decode value"},
        {"0D 05 00 72 6F 6F 6D F1", 0, "Failed to decode value tag"},
    });
    const BACnetNameValue empty;
    const auto real = DecodedWhole<BACnetNameValue>(kRoomReal);
    ExpectEncodeRefusals({
        {"no buffer", &real, false, 12, {kAbort, 0, "Invalid parameters"}},
        {"no room", &real, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 12, {kAbort, 0, "Invalid BACnetNameValue object"}},
        {"value cut short", &real, true, 9, {kAbort, 4, "Failed to encode value"}},
    });
}

TEST(BACnetNameValue, EqualityAndCopies) {
    const auto withNull = DecodedWhole<BACnetNameValue>("0D 05 00 72 6F 6F 6D 00");
    const auto without = DecodedWhole<BACnetNameValue>(kRoom);
    EXPECT_FALSE(withNull.IsEqual(&without));
    EXPECT_FALSE(without.IsEqual(&withNull));
    const auto otherName = DecodedWhole<BACnetNameValue>("0D 05 00 72 6F 6F 4D");
    EXPECT_FALSE(without.IsEqual(&otherName));

    for (const char* hex : {kRoom, kRoomReal, kRoomDateTime}) {
        const auto source = DecodedWhole<BACnetNameValue>(hex);
        BACnetNameValue copy;
        copy = source;
        ExpectSameAsOriginal(source, copy);
    }
    const auto real = DecodedWhole<BACnetNameValue>(kRoomReal);
    {
        StackLogCapture log;
        const FailNothrowAllocations failAfterCopy(1);
        const std::unique_ptr<BACnetObjectBase> copy(real.Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->IsValid());
        EXPECT_TRUE(log.Contains("failed to clone value"));
    }
    RenderableElementList elements;
    EXPECT_TRUE(real.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "Name");
    EXPECT_EQ(elements.GetElements()[1].name, "Value");
}

TEST(BACnetNameValueCollection, Codec) {
    const auto collection = DecodedWhole<BACnetNameValueCollection>(kTwoMembers);
    ASSERT_EQ(collection.GetMemberCount(), 2u);
    EXPECT_EQ(collection.GetMemberAt(0)->GetValue(), nullptr);
    EXPECT_NE(collection.GetMemberAt(1)->GetValue(), nullptr);
    ExpectRoundTrip(collection, kTwoMembers);
    ExpectEveryCutRefused<BACnetNameValueCollection>(FromHex(kTwoMembers), BACnetObjectBase::kNoContextTag);

    // An empty collection is not valid, yet encodes as the two tags; decoded
    // from them it is valid.
    const BACnetNameValueCollection empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(EncodeValue(empty).hex, "0E 0F");
    EXPECT_TRUE(DecodedWhole<BACnetNameValueCollection>("0E 0F").IsValid());

    ExpectDecodeRefusals<BACnetNameValueCollection>({
        {"", 0, "BACnetNameValueCollection::Decode - Invalid parameters"},
        {"1E 1F", 0, "BACnetNameValueCollection::Decode - Failed to decode members"},
        {"0E 0D 05 00 72 6F 6F 6D E1 00 0F", 4, "BACnetNameValueCollection::Decode - Failed to decode members"},
    });
    ExpectEncodeRefusals({
        {"no buffer", &collection, false, 18, {kAbort, 0, "BACnetNameValueCollection::Encode - Invalid parameters"}},
        {"no room",
         &collection,
         true,
         0,
         {kAbort, 4, "BACnetNameValueCollection::Encode - Out of buffer space, segmentation not supported"}},
        {"cut short",
         &collection,
         true,
         17,
         {kAbort, 4, "BACnetNameValueCollection::Encode - Failed to encode members"}},
    });
}

TEST(BACnetNameValueCollection, ACopyIsWholeOrEmpty) {
    const auto collection = DecodedWhole<BACnetNameValueCollection>(kTwoMembers);
    BACnetNameValueCollection copy;
    copy = collection;
    ExpectSameAsOriginal(collection, copy);
    {
        StackLogCapture log;
        const FailNothrowAllocations failAfterOne(1);
        BACnetNameValueCollection failed;
        failed = collection;
        EXPECT_TRUE(log.Contains("BACnetNameValueCollection::operator= - failed to clone a member (out of memory)"));
        EXPECT_FALSE(failed.IsValid());
        EXPECT_EQ(failed.GetMemberCount(), 0u);
    }
    const auto reversed =
        DecodedWhole<BACnetNameValueCollection>("0E 0B 00 61 62 44 41 A0 00 00 0D 05 00 72 6F 6F 6D 0F");
    EXPECT_FALSE(collection.IsEqual(&reversed));
    RenderableElementList elements;
    EXPECT_TRUE(collection.GetElements(elements));
    EXPECT_EQ(elements.GetCount(), 2u);
}

}  // namespace
}  // namespace ZyrBACnetStack
