/*
 * Checks two types that say where a message goes: a recipient, which holds either a device
 * identifier or an address, and an address binding, which holds both. For a recipient the context
 * tag on the wire selects the arm, 0 for the device and 1 for the address; the binding writes its
 * two parts one after the other with application tags. The setters differ on failure: a refused
 * recipient setter leaves the old arm in place, while a refused binding is no longer valid.
 */
#include "stack/datatypes/BACnetAddressBinding.h"
#include "stack/datatypes/BACnetRecipient.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr std::uint8_t kMac[] = {1, 2, 3, 4, 5, 6};
// 1E and 1F enclose the address. 21 05 is network number 5; 65 06 is an octet string whose length,
// 6, stands in its own octet, followed by the MAC. That makes 12 octets.
constexpr const char* kAddressArm = "1E 21 05 65 06 01 02 03 04 05 06 1F";

// Takes any object type, not just Device (8), so that tests can build unusual recipients too.
BACnetRecipient Device(std::uint16_t type, std::uint32_t instance) {
    BACnetRecipient recipient;
    recipient.SetDevice(BACnetPrimitiveObjectIdentifier(type, instance));
    return recipient;
}

TEST(BACnetRecipient, Codec) {
    // An object identifier packs the type into the upper 10 bits and the instance into the lower
    // 22. Type 8 shifted left by 22 is 02 00 00 00, and instance 5 gives 02 00 00 05.
    ExpectRoundTrip(Device(8, 5), "0C 02 00 00 05");
    EXPECT_EQ(Device(8, 5).GetEncodedLength(), 5);
    const BACnetRecipient address(BACnetAddress(5, kMac, 6));
    ExpectRoundTrip(address, kAddressArm);
    EXPECT_EQ(address.GetEncodedLength(), 12);
    // A MAC cut off entirely is refused by the octet string with an abort.
    ExpectEveryCutRefused<BACnetRecipient>(FromHex(kAddressArm), BACnetObjectBase::kNoContextTag, kAnyKind);
    ExpectEveryCutRefused<BACnetRecipient>(FromHex("0C 02 00 00 05"), BACnetObjectBase::kNoContextTag);

    BACnetRecipient decoded;
    ASSERT_EQ(DecodeValue(decoded, kAddressArm).octets, 12);
    EXPECT_TRUE(decoded.IsAddress());
    EXPECT_EQ(decoded.GetAddress().GetNetworkNumber(), 5);
    // Decoding into an object that holds an address must switch it to the device arm.
    ASSERT_EQ(DecodeValue(decoded, "0C 02 00 00 05").octets, 5);
    EXPECT_TRUE(decoded.IsDevice());

    // C4 is application tag 12 and 2C is context tag 2, so neither selects an arm. F8 says that
    // the tag number is in the next octet, but the input ends there. The last row has a network
    // number and no MAC.
    ExpectDecodeRefusals<BACnetRecipient>({
        {"", 0, "Error: Invalid parameters"},
        {"C4 02 00 00 05", 4, "Error: Invalid context tag choice=[12]"},
        {"2C 02 00 00 05", 4, "Error: Invalid context tag choice=[2]"},
        {"F8", 0, "Error: Unable to decode the choice tag"},
        {"0C 02 00 00", 4, "Error: Failed to decode device"},
        {"1E 21 05 1F", 0, "Error: Failed to decode address"},
    });
}

TEST(BACnetRecipient, Arms) {
    BACnetRecipient recipient = Device(8, 5);
    // Setting one arm replaces the other, so the encoding shows the address alone.
    ASSERT_TRUE(recipient.SetAddress(BACnetAddress(5, kMac, 6)));
    EXPECT_FALSE(recipient.IsDevice());
    EXPECT_EQ(EncodeValue(recipient).hex, kAddressArm);

    // Any object type is taken as the device.
    ASSERT_TRUE(recipient.SetDevice(BACnetPrimitiveObjectIdentifier(2, 7)));
    EXPECT_EQ(EncodeValue(recipient).hex, "0C 00 80 00 07");

    StackLogCapture log;
    EXPECT_FALSE(recipient.SetDevice(BACnetPrimitiveObjectIdentifier()));
    EXPECT_FALSE(recipient.SetAddress(BACnetAddress()));
    // The braces matter: with round brackets this line would declare a function instead of an
    // object. The constructor logs the failure and leaves the recipient not valid.
    const BACnetRecipient fromInvalid{BACnetAddress()};
    EXPECT_FALSE(fromInvalid.IsValid());
    EXPECT_TRUE(log.Contains("Invalid device - cannot set an invalid device identifier as the recipient"));
    EXPECT_TRUE(log.Contains("Invalid address - cannot set an invalid address as the recipient"));
    EXPECT_TRUE(log.Contains("Failed to set the address"));
    EXPECT_TRUE(recipient.IsDevice());  // the refused setters changed nothing
}

TEST(BACnetRecipient, EqualityAndCopies) {
    const BACnetRecipient device = Device(8, 5);
    const BACnetRecipient sameDevice = Device(8, 5);
    const BACnetRecipient otherDevice = Device(8, 6);
    const BACnetRecipient address(BACnetAddress(5, kMac, 6));
    const BACnetRecipient emptyA;
    const BACnetRecipient emptyB;
    EXPECT_TRUE(device.IsEqual(&sameDevice));
    EXPECT_FALSE(device.IsEqual(&otherDevice));
    EXPECT_FALSE(device.IsEqual(&address));
    EXPECT_FALSE(address.IsEqual(&device));
    // Two recipients with no arm set are not equal, so IsEqual() cannot be used to test for an
    // empty one.
    EXPECT_FALSE(emptyA.IsEqual(&emptyB));

    for (const BACnetRecipient* source : {&device, &address}) {
        BACnetRecipient copy;
        copy = *source;
        ExpectSameAsOriginal(*source, copy);
    }
    // A copy of an empty recipient is empty.
    BACnetRecipient copy = device;
    copy = emptyA;
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(copy.GetEncodedLength(), 0);

    // A value marked valid that holds neither arm cannot be written: an
    // abort, as for every other value that cannot be written.
    BACnetRecipient validButEmpty;
    validButEmpty.SetValid(true);
    // With 6 octets of room the address gets as far as 1E 21 05 65 06 01, the first octet of the
    // MAC. The last row passes the validity check through SetValid(true) and fails only when an
    // arm has to be chosen.
    ExpectEncodeRefusals({
        {"no buffer", &device, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &device, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &emptyA, true, 16, {kAbort, 0, "Invalid BACnetRecipient object"}},
        {"address cut short", &address, true, 6, {kAbort, 4, "Failed to encode address"}},
        {"no arm", &validButEmpty, true, 16, {kAbort, 0, "Both device and address are invalid and one must be valid"}},
    });
}

TEST(BACnetRecipient, Rendering) {
    const BACnetRecipient device = Device(8, 5);
    const BACnetRecipient address(BACnetAddress(5, kMac, 6));
    RenderableElementList elements;
    EXPECT_TRUE(device.GetElements(elements));
    // GetElements() adds to the list without clearing it, so both recipients end up in one list,
    // one entry each. An empty recipient returns false.
    EXPECT_TRUE(address.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "Device");
    EXPECT_EQ(elements.GetElements()[0].contextTag, 0);
    EXPECT_EQ(elements.GetElements()[1].contextTag, 1);
    RenderableElementList none;
    EXPECT_FALSE(BACnetRecipient().GetElements(none));
}

TEST(BACnetAddressBinding, Codec) {
    BACnetAddressBinding binding;
    // 4194303 is the largest instance that fits in 22 bits, 3F FF FF in hex. Combined with type 8
    // it gives 02 3F FF FF, behind the application tag C4.
    ASSERT_TRUE(binding.SetAddressBinding(4194303, 5, kMac, 6));
    ExpectRoundTrip(binding, "C4 02 3F FF FF 21 05 65 06 01 02 03 04 05 06");
    ExpectEveryCutRefused<BACnetAddressBinding>(FromHex("C4 02 3F FF FF 21 05 65 06 01 02 03 04 05 06"),
                                                BACnetObjectBase::kNoContextTag, kAnyKind);
    // The second row is well-formed but names type 0, and a binding accepts only a device, so it
    // is refused with code 0. The third uses context tag 0C where the application tag C4 must
    // stand, which gives code 4.
    ExpectDecodeRefusals<BACnetAddressBinding>({
        {"", 0, "Error: Invalid parameters"},
        {"C4 00 00 00 05 21 05 65 06 01 02 03 04 05 06", 0,
         "Error: deviceIdentifier objectType=[analogInput] is not Device"},
        {"0C 02 00 00 05 21 05 61 01", 4, "Error: Failed to decode deviceIdentifier"},
        {"C4 02 00 00 05", 0, "Error: Failed to decode deviceAddress"},
    });

    StackLogCapture log;
    // One above the 22-bit limit. The binding was valid before this call and is not afterwards, so
    // a caller cannot count on the old address after a failure.
    EXPECT_FALSE(binding.SetAddressBinding(4194304, 5, kMac, 6));
    EXPECT_FALSE(binding.IsValid());
    // A null MAC with a length of 6 is refused as well, by the address part this time.
    EXPECT_FALSE(binding.SetAddressBinding(5, 5, nullptr, 6));
    EXPECT_TRUE(log.Contains("Failed to set the device identifier"));
    EXPECT_TRUE(log.Contains("Failed to set the address"));
}

TEST(BACnetAddressBinding, EqualityCopiesAndRefusals) {
    BACnetAddressBinding a;
    a.SetAddressBinding(7, 5, kMac, 6);
    BACnetAddressBinding otherMac;
    // Uses the same MAC octets but only the first five, so the comparison has to take the length
    // into account.
    otherMac.SetAddressBinding(7, 5, kMac, 5);
    BACnetAddressBinding otherDevice;
    otherDevice.SetAddressBinding(8, 5, kMac, 6);
    EXPECT_FALSE(a.IsEqual(&otherMac));
    EXPECT_FALSE(a.IsEqual(&otherDevice));
    BACnetAddressBinding copy;
    copy = a;
    ExpectSameAsOriginal(a, copy);

    const BACnetAddressBinding empty;
    // The device identifier takes 5 octets and the network number 2, so with 8 there is one octet
    // left for the MAC, which needs 8 with its tag and length.
    ExpectEncodeRefusals({
        {"no buffer", &a, false, 16, {kAbort, 0, "Invalid parameters"}},
        {"no room", &a, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &empty, true, 16, {kAbort, 0, "Invalid BACnetAddressBinding object"}},
        {"address cut short", &a, true, 8, {kAbort, 4, "Failed to encode deviceAddress"}},
    });

    RenderableElementList elements;
    EXPECT_TRUE(a.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "DeviceIdentifier");
    EXPECT_EQ(elements.GetElements()[1].name, "DeviceAddress");
}

}  // namespace
}  // namespace ZyrBACnetStack
