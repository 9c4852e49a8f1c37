/*
 * Checks the wire form, validity, equality and rendering of an object identifier with an optional
 * device identifier in front. Values are built by constructor, setter or decoder, then passed to
 * the shared codec helpers, which compare octets, error codes and log text. The device travels in
 * context tag 0 and the object in context tag 1, so a decoder can tell from the first tag whether
 * a device is there. The tests share no state, but within a test a decoded value is reused so that
 * leftovers from an earlier decode would show.
 */
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetDeviceObjectReference, Codec) {
    ExpectRoundTrip(BACnetDeviceObjectReference(true, 1234, 0, 5), "0C 02 00 04 D2 1C 00 00 00 05");
    ExpectRoundTrip(BACnetDeviceObjectReference(false, 0, 0, 5), "1C 00 00 00 05");
    // The largest values that fit: an identifier packs a 10-bit type above a 22-bit instance. Type
    // 1023 with instance 4194303 fills all 32 bits, giving FF FF FF FF, while the device type 8
    // with the same instance gives 02 3F FF FF.
    ExpectRoundTrip(BACnetDeviceObjectReference(true, 4194303, 1023, 4194303), "0C 02 3F FF FF 1C FF FF FF FF");
    // The mandatory object identifier comes last, so no shorter prefix is complete, not even the
    // first five octets, which hold a whole device identifier.
    ExpectEveryCutRefused<BACnetDeviceObjectReference>(FromHex("0C 02 00 04 D2 1C 00 00 00 05"),
                                                       BACnetObjectBase::kNoContextTag);

    // The same object is decoded twice, first without and then with a device, so the presence flag
    // has to follow the latest input.
    BACnetDeviceObjectReference decoded;
    ASSERT_EQ(DecodeValue(decoded, "1C 00 00 00 05").octets, 5);
    EXPECT_FALSE(decoded.HasDeviceIdentifier());
    ASSERT_EQ(DecodeValue(decoded, "0C 02 00 04 D2 1C 00 00 00 05 3F").octets, 10);  // what follows is the caller's
    EXPECT_TRUE(decoded.HasDeviceIdentifier());
    EXPECT_EQ(decoded.GetDeviceIdentifier().GetObjectInstance(), 1234u);
    EXPECT_EQ(decoded.GetObjectIdentifier().GetObjectInstance(), 5u);

    // The code separates a wrong or damaged tag (4) from a missing member (5). Four octets cut the
    // device identifier itself and give 4; with D2 added the device is whole and only the object
    // is missing, which gives 5. Tag 2C has the wrong context number, and 1E 1F is an opening and
    // closing pair where a primitive value is expected.
    ExpectDecodeRefusals<BACnetDeviceObjectReference>({
        {"", 0, "Error: Invalid parameters"},
        {"0C 02 00 04", 4, "Error: deviceIdentifier is present but malformed"},
        {"0C 02 00 04 D2", 5, "Error: Failed to decode objectIdentifier"},
        {"2C 00 00 00 05", 4, "Error: Failed to decode objectIdentifier"},
        {"1E 1F", 4, "Error: Failed to decode objectIdentifier"},
    });
}

TEST(BACnetDeviceObjectReference, EncodeRefusals) {
    const BACnetDeviceObjectReference value(true, 1234, 0, 5);
    const BACnetDeviceObjectReference empty;
    // Each row gives a label, the value, whether a buffer is passed, its capacity and the expected
    // error. Each identifier takes 5 octets: a capacity of 3 stops in the device, while 7 holds
    // the device and leaves 2 for the object.
    ExpectEncodeRefusals({
        {"no buffer", &value, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &value, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetDeviceObjectReference object"}},
        // A lack of room stays a lack of room, so that the caller can retry or segment.
        {"device cut short", &value, true, 3, {kAbort, 4, "Unable to encode the deviceIdentifer"}},
        {"object cut short", &value, true, 7, {kAbort, 4, "Unable to encode the objectIdentifier"}},
    });
}

TEST(BACnetDeviceObjectReference, OutOfRangeIdentifiersAreRefused) {
    // The capture has to exist before the values are built, because the constructors themselves
    // log the refusals checked below.
    StackLogCapture log;
    // Each value is one past a limit: 1024 needs an eleventh type bit and 4194304 a twenty-third
    // instance bit. The constructor can't return a failure, so the result shows in IsValid and in
    // the log.
    const BACnetDeviceObjectReference largeType(false, 0, 1024, 5);
    const BACnetDeviceObjectReference largeInstance(false, 0, 0, 4194304);
    const BACnetDeviceObjectReference largeDevice(true, 4194304, 0, 5);
    EXPECT_FALSE(largeType.IsValid());
    EXPECT_FALSE(largeInstance.IsValid());
    EXPECT_FALSE(largeDevice.IsValid());
    EXPECT_TRUE(log.Contains("Failed to set the object identifier"));
    EXPECT_TRUE(log.Contains("Failed to set the value for the device Identifier"));
    EXPECT_TRUE(log.Contains("Failed to set the device identifier"));
    EXPECT_TRUE(log.Contains("Failed to set the device object reference"));
}

TEST(BACnetDeviceObjectReference, AnAbsentDeviceTakesNoPartInEquality) {
    BACnetDeviceObjectReference withDevice(true, 7, 0, 5);
    // Dropping the device leaves no value behind in the member.
    ASSERT_TRUE(withDevice.SetDeviceObjectReference(false, 7, 0, 5));
    EXPECT_EQ(withDevice.GetDeviceIdentifier().GetObjectInstance(), 0u);

    BACnetDeviceObjectReference decoded;
    ASSERT_EQ(DecodeValue(decoded, "1C 00 00 00 05").octets, 5);
    EXPECT_TRUE(withDevice.IsEqual(&decoded));

    // Instance 0 is a real device, so a reference that has it must differ from one with no device,
    // although an absent device also reads back as instance 0. Both directions are checked because
    // either side may be the one lacking the device.
    const BACnetDeviceObjectReference deviceZero(true, 0, 0, 5);
    EXPECT_FALSE(deviceZero.IsEqual(&decoded));
    EXPECT_FALSE(decoded.IsEqual(&deviceZero));
    const BACnetDeviceObjectReference otherDevice(true, 1, 0, 5);
    EXPECT_FALSE(deviceZero.IsEqual(&otherDevice));
    EXPECT_TRUE(deviceZero.IsEqual(&deviceZero));
    EXPECT_FALSE(deviceZero.IsEqual(nullptr));

    // Assigns to an existing object, so the assignment operator is exercised and not the copy
    // constructor.
    BACnetDeviceObjectReference copy;
    copy = deviceZero;
    ExpectSameAsOriginal(deviceZero, copy);
}

TEST(BACnetDeviceObjectReference, Rendering) {
    const BACnetDeviceObjectReference value(true, 1234, 0, 5);
    EXPECT_EQ(value.GetName(), "DeviceObjectReference");
    RenderableElementList elements;
    EXPECT_TRUE(value.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "DeviceIdentifier");
    EXPECT_EQ(elements.GetElements()[0].contextTag, 0);
    EXPECT_EQ(elements.GetElements()[0].annotation, "context");
    EXPECT_EQ(elements.GetElements()[1].name, "");
    EXPECT_EQ(elements.GetElements()[1].contextTag, 1);

    // An absent device is left out of the rendering altogether, so the object identifier becomes
    // the sole element, at index 0 instead of 1.
    RenderableElementList withoutDevice;
    BACnetDeviceObjectReference(false, 0, 0, 5).GetElements(withoutDevice);
    EXPECT_EQ(withoutDevice.GetCount(), 1u);
}

}  // namespace
}  // namespace ZyrBACnetStack
