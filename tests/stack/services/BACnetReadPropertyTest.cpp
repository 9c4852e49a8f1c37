#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetReadPropertyACK.h"
#include "stack/parameters/BACnetReadPropertyRequest.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Device 1, Object_Name.
constexpr const char* kObjectName = "0C 02 00 00 01 19 4D";
// Device 1, Object_List[2].
constexpr const char* kObjectListEntry = "0C 02 00 00 01 19 4C 29 02";
// Device 1, Object_Name "ABC".
constexpr const char* kObjectNameAck = "0C 02 00 00 01 19 4D 3E 74 00 41 42 43 3F";

BACnetAbstractSyntaxType* Text(const char* text) {
    auto* value = new BACnetPrimitiveCharSTRING();
    value->SetValue(text, 0);
    return new BACnetAbstractSyntaxType(value);
}

TEST(BACnetReadPropertyRequest, Codec) {
    ExpectRoundTrip(BACnetReadPropertyRequest(8, 1, 77, false, 0), kObjectName);
    ExpectRoundTrip(BACnetReadPropertyRequest(8, 1, 76, true, 2), kObjectListEntry);
    ExpectEveryCutRefused<BACnetReadPropertyRequest>(FromHex(kObjectName), BACnetObjectBase::kNoContextTag);

    ExpectDecodes<BACnetReadPropertyRequest>({
        {"octets after the members are the caller's", "0C 02 00 00 01 19 4D 00", 7, nullptr, kNoRecord},
        {"no octets", "", 0, "Invalid parameters", 0},
        {"another tag for the object", "1C 02 00 00 01 19 4D", 0, "Failed to decode objectIdentifier", 4},
        {"no property identifier", "0C 02 00 00 01", 0, "Failed to decode propertyIdentifier", 5},
        {"the property identifier under tag 2", "0C 02 00 00 01 29 4D", 0, "Failed to decode propertyIdentifier", 4},
    });
    // An array index that is there but cut short fails the request.
    BACnetReadPropertyRequest request;
    ExpectDecodeRefused(request, FromHex("0C 02 00 00 01 19 4C 2A 01"), {kReject, 4, "Could not decode"});
    EXPECT_FALSE(request.IsValid());
}

TEST(BACnetReadPropertyRequest, SettersEqualityAndRendering) {
    StackLogCapture log;
    const BACnetReadPropertyRequest tooLarge(1024, 1, 77, false, 0);
    EXPECT_FALSE(tooLarge.IsValid());
    EXPECT_TRUE(log.Contains("Error: Failed to set the object identifier"));
    EXPECT_TRUE(log.Contains("Error: Failed to set the read proeprty request"));
    EXPECT_FALSE(BACnetReadPropertyRequest(8, 4194304, 77, false, 0).IsValid());

    const BACnetReadPropertyRequest plain(8, 1, 76, false, 0);
    const BACnetReadPropertyRequest indexed(8, 1, 76, true, 0);
    EXPECT_FALSE(plain.IsEqual(&indexed));
    EXPECT_FALSE(indexed.IsEqual(&plain));
    EXPECT_TRUE(indexed.IsEqual(&indexed));
    EXPECT_EQ(EncodeValue(indexed).hex, "0C 02 00 00 01 19 4C 29 00");
    EXPECT_EQ(plain.GetServiceChoice(), 12u);
    EXPECT_EQ(plain.GetDatatype(), BACnetStackDatatype::kReadPropertyRequest);

    RenderableElementList elements;
    EXPECT_TRUE(indexed.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 3u);
    EXPECT_EQ(elements.GetElements()[2].name, "PropertyArrayIndex");

    const BACnetReadPropertyRequest invalid;
    ExpectEncodeRefusals({
        {"no buffer", &plain, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &plain, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid BACnetReadPropertyRequest object"}},
    });
}

TEST(BACnetReadPropertyACK, Codec) {
    ExpectRoundTrip(BACnetReadPropertyACK(8, 1, 77, Text("ABC"), false, 0), kObjectNameAck);
    ExpectEveryCutRefused<BACnetReadPropertyACK>(FromHex(kObjectNameAck), BACnetObjectBase::kNoContextTag, kAnyKind);

    // The value is typed by the property: index 0 of an array is its size,
    // an Unsigned; a proprietary property is taken by its own tags, whatever
    // they are, up to the closing tag [3].
    struct Case {
        const char* what;
        const char* hex;
        std::uint8_t firstDatatype;
        std::size_t objects;
    } cases[] = {
        {"the size of Object_List", "0C 02 00 00 01 19 4C 29 00 3E 21 03 3F", BACnetStackDatatype::kUnsignedInteger, 1},
        {"a proprietary property", "0C 02 00 00 01 1A 02 58 3E 21 05 91 01 3F", BACnetStackDatatype::kUnsignedInteger,
         2},
        {"Present_Value of an Analog Input", "0C 00 00 00 01 19 55 3E 44 42 28 00 00 3F", BACnetStackDatatype::kReal,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetReadPropertyACK ack;
        const Octets octets = FromHex(c.hex);
        ExpectDecode(ack, octets, static_cast<std::uint16_t>(octets.size()), nullptr, kNoRecord);
        ASSERT_NE(ack.GetPropertyValue(), nullptr);
        EXPECT_EQ(ack.GetPropertyValue()->GetDatatypeAtOffset(0), c.firstDatatype);
        EXPECT_EQ(ack.GetPropertyValue()->GetNumberOfObjects(), c.objects);
        EXPECT_EQ(EncodeValue(ack).hex, c.hex);
    }

    ExpectDecodes<BACnetReadPropertyACK>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"no value", kObjectName, 0, "Failed to decode propertyValue", 0},
    });
    BACnetReadPropertyACK mistyped;
    ExpectDecodeRefused(mistyped, FromHex("0C 02 00 00 01 19 4D 3E 44 42 28 00 00 3F"),
                        {kReject, 4, "Failed to decode propertyValue"});
}

TEST(BACnetReadPropertyACK, EncodeRefusals) {
    const BACnetReadPropertyACK ack(8, 1, 77, Text("ABC"), false, 0);
    const BACnetReadPropertyACK noValue(8, 1, 77, nullptr, false, 0);
    const BACnetReadPropertyACK invalid;
    ExpectEncodeRefusals({
        {"no buffer", &ack, false, 32, {kAbort, 0, "Invalid parameters"}},
        {"no room", &ack, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 32, {kAbort, 0, "Invalid BACnetReadPropertyACK object"}},
        {"no value", &noValue, true, 32, {kAbort, 0, "PropertyValue does not exist"}},
    });
    // Too little room for the value: abort reason 4 and no line of the ACK's
    // own, so that the caller can grow its buffer.
    CodecResult result;
    const std::string log = CaptureStackLog([&] { result = EncodeValue(ack, 10); });
    EXPECT_EQ(result.octets, 0);
    ExpectRecord(result.error, kAbort, 4);
    EXPECT_FALSE(Contains(log, "BACnetReadPropertyACK"));
}

TEST(BACnetReadPropertyACK, FixedPrologue) {
    const auto prologue = [](const BACnetReadPropertyACK& ack, std::uint16_t capacity, bool buffer = true) {
        return EncodeInto(capacity, buffer, [&](std::uint8_t* out, BACnetStackErrorContainer& error) {
            return ack.EncodeFixedPrologue(out, capacity, &error);
        });
    };
    const BACnetReadPropertyACK ack(8, 1, 77, Text("ABC"), false, 0);
    const CodecResult written = prologue(ack, 64);
    EXPECT_EQ(written.hex, "0C 02 00 00 01 19 4D 3E");
    EXPECT_FALSE(written.error.IsSet());
    EXPECT_EQ(prologue(BACnetReadPropertyACK(8, 1, 76, Text("A"), true, 2), 64).hex, "0C 02 00 00 01 19 4C 29 02 3E");

    const BACnetReadPropertyACK noValue(8, 1, 77, nullptr, false, 0);
    const BACnetReadPropertyACK invalid;
    struct Case {
        const char* what;
        const BACnetReadPropertyACK* ack;
        bool buffer;
        std::uint16_t capacity;
        Refusal refusal;
    } cases[] = {
        {"no buffer", &ack, false, 64, {kAbort, 0, "Invalid parameters"}},
        {"no room", &ack, true, 0, {kAbort, 0, "Invalid parameters"}},
        {"not valid", &invalid, true, 64, {kAbort, 0, "Invalid BACnetReadPropertyACK object"}},
        {"no value", &noValue, true, 64, {kAbort, 0, "PropertyValue does not exist"}},
        {"no room for the opening tag", &ack, true, 7, {kAbort, 4, "Failed to encode the propertyValue opening tag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CodecResult result;
        const std::string log = CaptureStackLog([&] { result = prologue(*c.ack, c.capacity, c.buffer); });
        ExpectRefusal(result, log, c.refusal);
    }
}

TEST(BACnetReadPropertyACK, CopiesAndEquality) {
    const BACnetReadPropertyACK ack(8, 1, 77, Text("ABC"), false, 0);
    const std::unique_ptr<BACnetObjectBase> clone(ack.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsEqual(&ack));
    EXPECT_NE(static_cast<BACnetReadPropertyACK*>(clone.get())->GetPropertyValue(), ack.GetPropertyValue());

    const BACnetReadPropertyACK otherValue(8, 1, 77, Text("ABD"), false, 0);
    const BACnetReadPropertyACK noValue(8, 1, 77, nullptr, false, 0);
    EXPECT_FALSE(ack.IsEqual(&otherValue));
    EXPECT_FALSE(ack.IsEqual(&noValue));
    EXPECT_FALSE(noValue.IsEqual(&ack));
    EXPECT_TRUE(noValue.IsEqual(&noValue));
    EXPECT_EQ(noValue.GetEncodedLength(), 7);

    StackLogCapture log;
    const BACnetReadPropertyACK tooLarge(1024, 1, 77, Text("A"), false, 0);
    EXPECT_FALSE(tooLarge.IsValid());
    EXPECT_TRUE(log.Contains("Failed to set the read property ack"));

    RenderableElementList elements;
    EXPECT_TRUE(ack.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 3u);
    EXPECT_EQ(elements.GetElements()[2].name, "PropertyValue");
}

}  // namespace
}  // namespace ZyrBACnetStack
