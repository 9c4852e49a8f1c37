/*
 * Checks the WriteProperty request against literal octet strings in both directions. Requests
 * built in code are encoded and decoded again, damaged octets must be refused with a set message,
 * and decoded requests must report the datatype of the value they carry. The last test covers
 * refused constructor arguments, equality, rendering and buffers that are too small. Two hex
 * constants describe the same write with and without a priority, and all three tests draw on them.
 */
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetWritePropertyRequest.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr int kError = BACnetStackErrorContainer::kError;

// Analog Output 1, Present_Value 42.0, with and without priority 8.
constexpr const char* kAtPriority8 = "0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F 49 08";
// 0C introduces a four-octet object identifier under context tag 0: 00400001 is type 1 shifted
// left by 22 bits, plus instance 1. 19 55 is property 85 under tag 1, 3E and 3F enclose the value,
// and 44 announces a four-octet REAL, 42280000 being 42.0. This form has 14 octets; 49 08, the
// priority under tag 4, brings the other to 16.
constexpr const char* kWithoutPriority = "0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F";

BACnetAbstractSyntaxType Real(float value) {
    return BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(value));
}

TEST(BACnetWritePropertyRequest, Codec) {
    const BACnetAbstractSyntaxType value = Real(42.0f);
    ExpectRoundTrip(BACnetWritePropertyRequest(1, 1, 85, &value, false, 0, true, 8), kAtPriority8);
    ExpectRoundTrip(BACnetWritePropertyRequest(1, 1, 85, &value, false, 0, false, 0), kWithoutPriority);
    // State_Text[3] of Multi-state Input 1.
    auto* text = new BACnetPrimitiveCharSTRING();
    text->SetValue("ABC", 0);
    const BACnetAbstractSyntaxType stateText(text);
    // Type 13 shifted left by 22 bits plus instance 1 gives 03400001, and the array index travels
    // as 29 03 between property and value. The length in 74 is 4 because it counts the character
    // set octet 00 along with the three letters.
    ExpectRoundTrip(BACnetWritePropertyRequest(13, 1, 110, &stateText, true, 3, false, 0),
                    "0C 03 40 00 01 19 6E 29 03 3E 74 00 41 42 43 3F");
    // The form without a priority is the one to cut. The longer form cut after 14 octets would be
    // a complete request again, because the priority is optional.
    ExpectEveryCutRefused<BACnetWritePropertyRequest>(FromHex(kWithoutPriority), BACnetObjectBase::kNoContextTag,
                                                      kAnyKind);

    // Priorities 1 and 16 are the bounds.
    for (const char* hex :
         {"0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F 49 01", "0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F 49 10"}) {
        BACnetWritePropertyRequest request;
        const Octets octets = FromHex(hex);
        ExpectDecode(request, octets, static_cast<std::uint16_t>(octets.size()), nullptr, kNoRecord);
    }

    // A refused decode returns 0. An optional part may be absent, but once its tag is there it
    // must be whole: 4A and 2A announce two octets and one follows. Octets after a complete
    // request are no error; the last row holds 17 and the decoder reports 16 taken.
    ExpectDecodes<BACnetWritePropertyRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"priority 0", "0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F 49 00", 0,
         "WriteProperty priority out of 1..16 range", 6},
        {"priority 17", "0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F 49 11", 0,
         "WriteProperty priority out of 1..16 range", 6},
        {"the value under [4]", "0C 00 40 00 01 19 55 4E 44 42 28 00 00 4F", 0,
         "Missing or mistagged mandatory propertyValue (context 3)", 5},
        {"no value", "0C 00 40 00 01 19 55", 0, "Failed to decode tag for propertyValue", 5},
        {"a priority cut short", "0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F 4A 08", 0,
         "priority is present but malformed", 4},
        {"an array index cut short", "0C 00 40 00 01 19 57 2A 03", 0, "propertyArrayIndex is present but malformed", 4},
        {"octets after the priority are the caller's", "0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F 49 08 00", 16,
         nullptr, kNoRecord},
    });

    // A proprietary property whose value begins with a context tag has no
    // datatype the stack can tell.
    BACnetWritePropertyRequest proprietary;
    CodecResult result;
    // 1A 02 58 is property 600, in the proprietary range that starts at 512. The value's first
    // octet, 09, is context tag 0, which unlike an application tag names no datatype.
    const std::string log =
        CaptureStackLog([&] { result = DecodeValue(proprietary, "0C 00 40 00 01 1A 02 58 3E 09 01 3F"); });
    ExpectRefusal(result, log, {kError, 47, "Error occurred when attempting to determine datatype of propertyValue"});
    EXPECT_EQ(result.error.GetErrorClass(), 2);
}

// The value's datatype is the written property's; an application-tagged
// NULL is a relinquish whatever the property.
TEST(BACnetWritePropertyRequest, ValuesAreTypedByTheirProperty) {
    // In the relinquish row the 00 between 3E and 3F is the application-tagged NULL, accepted
    // although Present_Value is otherwise a REAL here. In the proprietary row 21 is application
    // tag 2 with length 1, and the unsigned datatype is taken from that tag.
    struct Case {
        const char* what;
        const char* hex;
        std::uint8_t datatype;
    } cases[] = {
        {"a relinquish of Present_Value", "0C 00 40 00 01 19 55 3E 00 3F 49 08", BACnetStackDatatype::kNull},
        {"Present_Value as a REAL", kAtPriority8, BACnetStackDatatype::kReal},
        {"Description of a device", "0C 02 00 00 01 19 1C 3E 74 00 41 42 43 3F", BACnetStackDatatype::kCharacterString},
        {"a proprietary property by its tag", "0C 00 40 00 01 1A 02 58 3E 21 05 3F",
         BACnetStackDatatype::kUnsignedInteger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetWritePropertyRequest request;
        const Octets octets = FromHex(c.hex);
        ExpectDecode(request, octets, static_cast<std::uint16_t>(octets.size()), nullptr, kNoRecord);
        EXPECT_EQ(request.GetPropertyValue().GetDatatypeAtOffset(0), c.datatype);
        EXPECT_EQ(EncodeValue(request).hex, c.hex);
    }
    const BACnetWritePropertyRequest relinquish = [] {
        BACnetWritePropertyRequest request;
        DecodeValue(request, "0C 00 40 00 01 19 55 3E 00 3F 49 08");
        return request;
    }();
    EXPECT_TRUE(relinquish.IsPriorityPresent());
    EXPECT_EQ(relinquish.GetPriority(), 8u);
    const BACnetWritePropertyRequest withoutPriority = [] {
        BACnetWritePropertyRequest request;
        DecodeValue(request, kWithoutPriority);
        return request;
    }();
    EXPECT_FALSE(withoutPriority.IsPriorityPresent());
    // An absent priority reads as 0, which cannot be confused with a valid one because the range
    // starts at 1.
    EXPECT_EQ(withoutPriority.GetPriority(), 0u);
}

TEST(BACnetWritePropertyRequest, SettersEqualityAndRendering) {
    const BACnetAbstractSyntaxType value = Real(1.0f);
    struct Case {
        const char* what;
        std::uint16_t objectType;
        const BACnetAbstractSyntaxType* value;
        bool usePriority;
        std::uint8_t priority;
        const char* log;
    } refused[] = {
        {"priority 0", 1, &value, true, 0, "Invalid priority=[0]. Must be between 1 and 16 inclusively"},
        {"priority 17", 1, &value, true, 17, "Failed to set the priority"},
        {"no value", 1, nullptr, false, 0, "Invalid parameters, propertyValue is NULL"},
        {"object type 1024", 1024, &value, false, 0, "Failed to set the object identifier"},
    };
    // A constructor has no return value, so a refused argument shows in IsValid and in two log
    // messages, the cause and a general one. Object type 1024 is refused because the type field of
    // an object identifier has ten bits and ends at 1023.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        StackLogCapture log;
        const BACnetWritePropertyRequest request(c.objectType, 1, 85, c.value, false, 0, c.usePriority, c.priority);
        EXPECT_FALSE(request.IsValid());
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_TRUE(log.Contains("Failed to set the write property request"));
    }

    // The request keeps a copy of the value; the caller keeps its own.
    BACnetAbstractSyntaxType callers = Real(42.0f);
    const BACnetWritePropertyRequest request(1, 1, 85, &callers, false, 0, true, 8);
    // Had the request kept a pointer to the caller's value, this Reset would change what is
    // encoded on the next line.
    callers.Reset();
    EXPECT_EQ(EncodeValue(request).hex, kAtPriority8);

    const BACnetAbstractSyntaxType other = Real(43.0f);
    const BACnetWritePropertyRequest otherValue(1, 1, 85, &other, false, 0, true, 8);
    // These two differ in the priority alone, absent against 16. They are compared in both
    // directions so that the missing priority is met on either side.
    const BACnetWritePropertyRequest noPriority(1, 1, 85, &value, false, 0, false, 0);
    const BACnetWritePropertyRequest priority16(1, 1, 85, &value, false, 0, true, 16);
    EXPECT_FALSE(request.IsEqual(&otherValue));
    EXPECT_FALSE(noPriority.IsEqual(&priority16));
    EXPECT_FALSE(priority16.IsEqual(&noPriority));
    EXPECT_TRUE(request.IsEqual(&request));
    EXPECT_EQ(request.GetServiceChoice(), 15u);

    RenderableElementList elements;
    EXPECT_TRUE(request.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 4u);
    EXPECT_EQ(elements.GetElements()[2].name, "PropertyValue");
    EXPECT_EQ(elements.GetElements()[3].name, "Priority");

    const BACnetWritePropertyRequest invalid;
    // With room for 15 octets, the 14 up to the closing tag fit but the two of the priority do
    // not, so the message names the priority. No room at all gets a message of its own.
    ExpectEncodeRefusals({
        {"no buffer", &request, false, 32, {kAbort, 0, "Invalid parameters"}},
        {"no room", &request, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &invalid, true, 32, {kAbort, 0, "Invalid BACnetWritePropertyRequest object"}},
        {"no room for the priority", &request, true, 15, {kAbort, 4, "Failed to encode priority"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
