#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/datatypes/BACnetPriorityValue.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

std::string Repeat(const std::string& hex, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += (i == 0 ? "" : " ") + hex;
    }
    return text;
}

TEST(BACnetPriorityValue, EachArmRoundTrips) {
    const struct {
        const char* hex;
        std::uint8_t datatype;
    } cases[] = {
        {"00", BACnetStackDatatype::kNull},
        {"11", BACnetStackDatatype::kBoolean},
        {"21 05", BACnetStackDatatype::kUnsignedInteger},
        {"31 FB", BACnetStackDatatype::kSignedInteger},
        {"44 42 48 00 00", BACnetStackDatatype::kReal},
        {"55 08 40 49 00 00 00 00 00 00", BACnetStackDatatype::kDouble},
        {"62 AB CD", BACnetStackDatatype::kOctetString},
        {"73 00 48 69", BACnetStackDatatype::kCharacterString},
        {"82 06 C0", BACnetStackDatatype::kBitString},
        {"91 03", BACnetStackDatatype::kEnumerated},
        {"A4 7B 0B 0E 02", BACnetStackDatatype::kDate},
        {"B4 17 3B 3B 63", BACnetStackDatatype::kTime},
        {"C4 00 00 00 05", BACnetStackDatatype::kObjectIdentifier},
        {"0E 21 05 44 42 28 00 00 0F", BACnetStackDatatype::kAbstractSyntaxType},
        {"1E A4 7B 0B 0E 02 B4 17 3B 3B 63 1F", BACnetStackDatatype::kDateTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        BACnetPriorityValue value;
        ASSERT_EQ(DecodeValue(value, c.hex).octets, FromHex(c.hex).size());
        EXPECT_TRUE(value.IsValid());
        EXPECT_EQ(value.GetDatatypeOfValue(), c.datatype);
        ExpectRoundTrip(value, c.hex);
    }
    ExpectEveryCutRefused<BACnetPriorityValue>(FromHex("1E A4 7B 0B 0E 02 B4 17 3B 3B 63 1F"),
                                               BACnetObjectBase::kNoContextTag);

    // A context-tagged item in the constructed value is written back under its tag.
    const char* const unknownContext = "PANIC - unknown context when decoding";
    BACnetPriorityValue constructed;
    ExpectDecode(constructed, FromHex("0E 0E 09 05 0F 0F"), 6, unknownContext, kNoRecord);
    ExpectRoundTrip(constructed, "0E 0E 09 05 0F 0F", unknownContext);
}

TEST(BACnetPriorityValue, DecodeRefusals) {
    ExpectDecodeRefusals<BACnetPriorityValue>({
        {"", 0, "Error: BACnetPriorityValue::Decode - Invalid parameters"},
        {"D1 05", 4, "Error: invalid application tag number"},
        {"29 05", 4, "Error: BACnetPriorityValue::Decode - Invalid context tag choice=[2]"},
        {"F8", 0, "Error: BACnetPriorityValue::Decode - Unable to decode the choice tag"},
        {"21", 0, "Error: Unable to decode the primitive of type=[2]"},
        {"1E A4 7B 0B 0E 02 1F", 4, "Error: BACnetPriorityValue::Decode - Failed to decode datetime"},
        {"0E 21 05", 0, "Error: BACnetPriorityValue::Decode - Failed to decode constructedValue"},
    });
}

TEST(BACnetPriorityValue, SetterTakesOnlyTheAcceptedDatatypes) {
    BACnetPriorityValue slot;
    EXPECT_FALSE(slot.IsValid());
    EXPECT_EQ(slot.GetDatatypeOfValue(), BACnetStackDatatype::kNone);
    ExpectEncodeRefused(slot, true, 8, {kAbort, 0, "Error: Invalid BACnetPriorityValue object"});
    EXPECT_EQ(slot.GetEncodedLength(), 0);

    ASSERT_TRUE(slot.SetPriorityValueAndTakeControl(new BACnetPrimitiveREAL(50.0f)));
    {
        StackLogCapture log;
        // The time stamp is deleted (the sanitizer would report a leak) and the REAL stays.
        EXPECT_FALSE(slot.SetPriorityValueAndTakeControl(new BACnetTimeStamp(1, 2, 3, 4)));
        EXPECT_FALSE(slot.SetPriorityValueAndTakeControl(nullptr));
        EXPECT_TRUE(log.Contains("invalid object datatype=[17] for the priorityValue"));
        EXPECT_TRUE(log.Contains("priorityValue does not exist"));
    }
    EXPECT_TRUE(slot.IsValid());
    EXPECT_EQ(slot.GetDatatypeOfValue(), BACnetStackDatatype::kReal);
    EXPECT_EQ(EncodeValue(slot).hex, "44 42 48 00 00");

    ASSERT_TRUE(slot.SetPriorityValueAndTakeControl(new BACnetDateTime(86400, 0)));
    EXPECT_EQ(slot.GetEncodedLength(), 12);
    EXPECT_EQ(EncodeValue(slot).hex, "1E A4 46 01 02 05 B4 00 00 00 00 1F");
    ExpectEncodeRefused(slot, true, 5, {kAbort, 4, "Error: error occurred when encoding the PriorityValue"});
}

TEST(BACnetPriorityValue, EmptyAndNullDiffer) {
    const BACnetPriorityValue emptyA;
    const BACnetPriorityValue emptyB;
    BACnetPriorityValue null;
    null.SetPriorityValueAndTakeControl(new BACnetPrimitiveNULL());
    EXPECT_TRUE(emptyA.IsEqual(&emptyB));
    EXPECT_FALSE(emptyA.IsEqual(&null));
    EXPECT_FALSE(null.IsEqual(&emptyA));
    const BACnetPrimitiveNULL plainNull;
    EXPECT_FALSE(null.IsEqual(&plainNull));

    const std::unique_ptr<BACnetObjectBase> copy(null.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsValid());
    EXPECT_TRUE(copy->IsEqual(&null));
    const std::unique_ptr<BACnetObjectBase> emptyCopy(emptyA.Clone());
    EXPECT_FALSE(emptyCopy->IsValid());
    EXPECT_TRUE(emptyCopy->IsEqual(&emptyA));

    RenderableElementList elements;
    EXPECT_TRUE(null.GetElements(elements));
    EXPECT_EQ(elements.GetCount(), 1u);
    RenderableElementList none;
    EXPECT_FALSE(emptyA.GetElements(none));
}

// The holder looks through a slot to the value it holds.
TEST(BACnetPriorityValue, TheHolderLooksThroughIt) {
    auto* slot = new BACnetPriorityValue();
    slot->SetPriorityValueAndTakeControl(new BACnetPrimitiveUINT(7));
    BACnetAbstractSyntaxType holder(slot);
    const BACnetObjectBase* found = holder.GetObjectByDatatype(BACnetStackDatatype::kUnsignedInteger, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, slot->GetValue());
    EXPECT_EQ(holder.GetObjectByDatatype(BACnetStackDatatype::kPriorityValue, 0), nullptr);
}

TEST(BACnetPriorityArray, Codec) {
    const std::string sixteenNulls = Repeat("00", 16);
    BACnetPriorityArray array;
    ASSERT_EQ(DecodeValue(array, sixteenNulls + " 21 05").octets, 16);  // what follows is the caller's
    EXPECT_TRUE(array.IsValid());
    EXPECT_EQ(array.GetHighestPriorityValue(), nullptr);
    ExpectRoundTrip(array, sixteenNulls);

    const std::string mixed = "00 00 00 00 00 00 00 44 42 48 00 00 " + Repeat("00", 7) +
                              " 1E A4 46 01 02 05 B4 00 00 00 00 1F";
    ExpectRoundTrip(array, sixteenNulls);
    ASSERT_EQ(DecodeValue(array, mixed).octets, FromHex(mixed).size());
    ExpectRoundTrip(array, mixed);

    StackLogCapture log;
    BACnetPriorityArray fifteen;
    CodecResult result = DecodeValue(fifteen, Repeat("00", 15));
    EXPECT_EQ(result.octets, 0);
    EXPECT_EQ(result.error.GetKind(), kReject);
    EXPECT_EQ(result.error.GetCode(), 0);
    EXPECT_FALSE(fifteen.IsValid());
    EXPECT_TRUE(log.Contains("error occurred during decode of priority value at index=[15]"));
    EXPECT_TRUE(log.Contains("BACnetPriorityValue::Decode - Invalid parameters"));
}

TEST(BACnetPriorityArray, AStoreFilledSlotBySlot) {
    BACnetPriorityArray store;
    for (std::uint8_t index = 0; index < 4; ++index) {
        ASSERT_TRUE(store.SetPriorityValueAndTakeControl(new BACnetPrimitiveNULL(), index));
    }
    auto* real = new BACnetPrimitiveREAL(50.0f);
    ASSERT_TRUE(store.SetPriorityValueAndTakeControl(real, 7));
    EXPECT_EQ(store.GetHighestPriorityValue(), real);
    EXPECT_EQ(store.GetPriorityValue(7), real);
    EXPECT_EQ(store.GetPriorityValue(8), nullptr);

    // Filled by hand, the array is a store: not valid, not encoded.
    EXPECT_FALSE(store.IsValid());
    ExpectEncodeRefused(store, true, 64, {kAbort, 0, "Error: Invalid BACnetPriorityArray object"});

    StackLogCapture log;
    EXPECT_EQ(store.GetPriorityValue(16), nullptr);
    EXPECT_FALSE(store.SetPriorityValueAndTakeControl(new BACnetPrimitiveUINT(1), 16));  // deleted
    EXPECT_FALSE(store.SetPriorityValueAndTakeControl(nullptr, 0));
    EXPECT_TRUE(log.Contains("priority is out of range"));
    EXPECT_TRUE(log.Contains("priority value does not exist"));
}

TEST(BACnetPriorityArray, EncodeNeedsEverySlot) {
    BACnetPriorityArray array;
    ASSERT_EQ(DecodeValue(array, Repeat("00", 16)).octets, 16);
    const std::unique_ptr<BACnetObjectBase> clone(array.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsValid());
    EXPECT_TRUE(clone->IsEqual(&array));
    EXPECT_EQ(EncodeValue(*clone).hex, Repeat("00", 16));

    ExpectEncodeRefusals({
        {"no buffer", &array, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &array, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"cut short", &array, true, 10, {kAbort, 4, "error occurred during encode of priority value at index=[10]"}},
    });

    BACnetPriorityArray other;
    ASSERT_EQ(DecodeValue(other, Repeat("00", 15) + " 21 01").octets, 17);
    EXPECT_FALSE(other.IsEqual(&array));

    RenderableElementList elements;
    EXPECT_TRUE(array.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 16u);
    EXPECT_EQ(elements.GetElements()[0].contextTag, 1);
    EXPECT_EQ(elements.GetElements()[15].contextTag, 16);
    EXPECT_EQ(elements.GetElements()[15].annotation, "priority");
    RenderableAttributes attributes;
    EXPECT_TRUE(array.GetAttributes(attributes));
    EXPECT_EQ(attributes["count"], "16");
}

}  // namespace
}  // namespace ZyrBACnetStack
