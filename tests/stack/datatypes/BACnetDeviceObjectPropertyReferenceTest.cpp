/*
 * Tests a reference to an object's property with two optional members, an array index and a
 * device. A flag for each decides whether it is encoded, compared and rendered. References come
 * from the constructor, the decoder or a compact text of comma-separated numbers, and values that
 * do not fit an object identifier are refused instead of being cut down. A constructor failure
 * shows as an invalid object, a failure of the text parser as a null pointer.
 */
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

using Reference = BACnetDeviceObjectPropertyReference;

TEST(BACnetDeviceObjectPropertyReference, Codec) {
    // The arguments are object type, instance and property, then a flag and value for the index
    // and another pair for the device. Tags 0 to 3 mark the members in the encoding; in the longer
    // forms 04 D2 is device instance 1234.
    ExpectRoundTrip(Reference(0, 5, 85, false, 0, false, 0), "0C 00 00 00 05 19 55");
    ExpectRoundTrip(Reference(0, 5, 85, true, 2, false, 0), "0C 00 00 00 05 19 55 29 02");
    ExpectRoundTrip(Reference(0, 5, 85, false, 0, true, 1234), "0C 00 00 00 05 19 55 3C 02 00 04 D2");
    // Both optional members: the index before the device.
    ExpectRoundTrip(Reference(0, 5, 85, true, 2, true, 1234), "0C 00 00 00 05 19 55 29 02 3C 02 00 04 D2");
    // Uses the form without optional members on purpose: the longer forms, cut after their seventh
    // octet, would leave this complete reference and decode successfully.
    ExpectEveryCutRefused<Reference>(FromHex("0C 00 00 00 05 19 55"), BACnetObjectBase::kNoContextTag);

    Reference decoded;
    ASSERT_EQ(DecodeValue(decoded, "0C 00 00 00 05 19 55 3C 02 00 04 D2").octets, 12);
    EXPECT_TRUE(decoded.HasDeviceIdentifier());
    EXPECT_FALSE(decoded.HasArrayIndex());

    // A missing optional member is accepted, but one whose tag is there must be complete: 29
    // without its value and 3C with two of its four octets are errors.
    ExpectDecodeRefusals<Reference>({
        {"", 0, "Error: Invalid parameters"},
        {"19 55", 4, "Error: Failed to decode objectIdentifier"},
        {"0C 00 00 00 05", 5, "Error: Failed to decode propertyIdentifier"},
        {"0C 00 00 00 05 19 55 29", 4, "Error: propertyArrayIndex is present but malformed"},
        {"0C 00 00 00 05 19 55 29 02 3C 02 00", 4, "Error: deviceIdentifier is present but malformed"},
    });
}

TEST(BACnetDeviceObjectPropertyReference, EncodeRefusals) {
    const Reference value(0, 5, 85, true, 2, true, 1234);
    const Reference empty;
    // This value takes 5 + 2 + 2 + 5 = 14 octets. Four are too few for the object identifier, and
    // eleven leave two for the device's five.
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetDeviceObjectPropertyReference object"}},
        {"object cut short", &value, true, 4, {kAbort, 4, "Unable to encode the objectIdentifier"}},
        {"device cut short", &value, true, 11, {kAbort, 4, "Unable to encode the deviceIdentifer"}},
    });
}

TEST(BACnetDeviceObjectPropertyReference, SetterRefusesWhatDoesNotFit) {
    // An object identifier packs the type into 10 bits and the instance into 22, so the largest
    // are 1023 and 4194303. Each row goes one beyond a limit; the device instance has the same
    // limit as the object's.
    const struct {
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t device;
        const char* log;
    } cases[] = {
        {1024, 5, 1, "Failed to set the object identifier"},
        {0, 4194304, 1, "Failed to set the object identifier"},
        {0, 5, 4194304, "Failed to set the device identifier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        StackLogCapture log;
        const Reference value(c.type, c.instance, 85, false, 0, true, c.device);
        EXPECT_FALSE(value.IsValid());
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_TRUE(log.Contains("Failed to set the device object property reference"));
    }
}

TEST(BACnetDeviceObjectPropertyReference, AbsentMembersTakeNoPartInEquality) {
    // The 9s are passed with their flags false and are stored as 0, which lets this object equal a
    // decoded one that never had these members.
    const Reference dropped(0, 5, 85, false, 9, false, 9);
    EXPECT_EQ(dropped.GetPropertyArrayIndex().GetValue(), 0u);
    EXPECT_EQ(dropped.GetDeviceIdentifier().GetObjectInstance(), 0u);
    Reference decoded;
    ASSERT_EQ(DecodeValue(decoded, "0C 00 00 00 05 19 55").octets, 7);
    EXPECT_TRUE(dropped.IsEqual(&decoded));

    // Present members with value 0 still differ from absent ones, because the flags take part in
    // the comparison.
    const Reference withIndex(0, 5, 85, true, 0, false, 0);
    const Reference withDevice(0, 5, 85, false, 0, true, 0);
    const Reference withBoth(0, 5, 85, true, 0, true, 0);
    const Reference* const all[] = {&decoded, &withIndex, &withDevice, &withBoth};
    for (const Reference* a : all) {
        for (const Reference* b : all) {
            // Compares addresses on the right: among the sixteen pairs, an object may equal only
            // itself.
            EXPECT_EQ(a->IsEqual(b), a == b);
        }
    }
    Reference copy;
    copy = withBoth;
    ExpectSameAsOriginal(withBoth, copy);
}

TEST(BACnetDeviceObjectPropertyReference, CompactString) {
    // An empty fourth field means no index. Length counts characters, so 6 reads only "1,2,85" of
    // "1,2,85,9". The last row holds the largest number each field accepts.
    const struct {
        const char* text;
        std::uint32_t length;  // 0: the whole text
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t property;
        bool hasIndex;
        std::uint32_t index;
    } accepted[] = {
        {"8,1234,85", 0, 8, 1234, 85, false, 0},
        {"1,2,87,5", 0, 1, 2, 87, true, 5},
        {"1,2,85,", 0, 1, 2, 85, false, 0},
        {"1,2,85,,7", 0, 1, 2, 85, false, 0},
        {"1,2,85,9", 6, 1, 2, 85, false, 0},
        {"1023,4194303,4294967295,4294967295", 0, 1023, 4194303, 4294967295, true, 4294967295},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        const std::uint32_t length = c.length != 0 ? c.length : static_cast<std::uint32_t>(std::strlen(c.text));
        // The function returns a bare pointer that the caller must delete, hence the smart
        // pointer.
        const std::unique_ptr<Reference> value(Reference::CreateFromCompactString(c.text, length));
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(value->IsValid());
        EXPECT_EQ(value->GetObjectIdentifier().GetObjectType(), c.type);
        EXPECT_EQ(value->GetObjectIdentifier().GetObjectInstance(), c.instance);
        EXPECT_EQ(value->GetPropertyIdentifier().GetValue(), c.property);
        EXPECT_EQ(value->HasArrayIndex(), c.hasIndex);
        EXPECT_EQ(value->GetPropertyArrayIndex().GetValue(), c.index);
        EXPECT_FALSE(value->HasDeviceIdentifier());
    }

    // Fields are digits only, with no sign, space or trailing letter, and must fit 32 bits, which
    // 4294967296 just exceeds. The type is checked before it is narrowed: 65544 is 65536 + 8, and
    // cutting it to 16 bits would give type 8.
    const struct {
        const char* text;
        const char* log;
    } refused[] = {
        {"1,2,85,5,", "more than four fields"},
        {"1,2,85,5,6", "more than four fields"},
        {"1,2", "must be 'objType,objInst,propId[,arrayIndex]'"},
        {"1,,85", "must be 'objType,objInst,propId[,arrayIndex]'"},
        {",1,2,85", "must be 'objType,objInst,propId[,arrayIndex]'"},
        {"1,-2,85", "malformed numeric field=[-2]"},
        {"1,2,85 ", "malformed numeric field=[85 ]"},
        {"1, 2,85", "malformed numeric field=[ 2]"},
        {"1,+2,85", "malformed numeric field=[+2]"},
        {"1,2x,85", "malformed numeric field=[2x]"},
        {"4294967296,1,85", "malformed numeric field=[4294967296]"},
        // Too large for an object identifier: refused, never moved to another object.
        {"1024,5,85", "Failed to set DeviceObjectPropertyReference from compact string"},
        {"65544,5,85", "Failed to set DeviceObjectPropertyReference from compact string"},
        {"0,4194304,85", "Failed to set DeviceObjectPropertyReference from compact string"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        StackLogCapture log;
        EXPECT_EQ(Reference::CreateFromCompactString(c.text, static_cast<std::uint32_t>(std::strlen(c.text))), nullptr);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
    }
    StackLogCapture log;
    // A null text and a zero length are refused alike, even when the text itself would parse.
    EXPECT_EQ(Reference::CreateFromCompactString(nullptr, 5), nullptr);
    EXPECT_EQ(Reference::CreateFromCompactString("1,2,3", 0), nullptr);
    EXPECT_TRUE(log.Contains("DeviceObjectPropertyReference compact string does not exist"));
}

TEST(BACnetDeviceObjectPropertyReference, Rendering) {
    RenderableElementList elements;
    // The reference is a temporary that is gone after this statement, so the checks below read the
    // count, names and tags but not the value pointers.
    EXPECT_TRUE(Reference(0, 5, 85, true, 2, true, 1234).GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 4u);
    EXPECT_EQ(elements.GetElements()[2].name, "PropertyArrayIndex");
    EXPECT_EQ(elements.GetElements()[3].name, "DeviceIdentifier");
    EXPECT_EQ(elements.GetElements()[3].contextTag, 3);
    RenderableElementList required;
    Reference(0, 5, 85, false, 0, false, 0).GetElements(required);
    // Absent optional members are left out of the list instead of appearing as empty elements.
    EXPECT_EQ(required.GetCount(), 2u);
    EXPECT_EQ(Reference().GetName(), "DeviceObjectPropertyReference");
}

}  // namespace
}  // namespace ZyrBACnetStack
