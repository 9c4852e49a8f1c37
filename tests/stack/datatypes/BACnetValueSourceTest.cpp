/*
 * Tests BACnetValueSource, a choice between none, an object reference and an address. Each arm is
 * built by a setter or by decoding and is then checked against its octets. The tests also pin how
 * unset sources compare, encode and render.
 */
#include "stack/datatypes/BACnetValueSource.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RenderedElements.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// The same six octets appear in the address encoding below, so the setter and the decoder can be
// checked against each other.
constexpr std::uint8_t kMac[] = {1, 2, 3, 4, 5, 6};
// Analog Input 1, without a device.
constexpr const char* kObjectArm = "1E 1C 00 00 00 01 1F";
// Opening tag 2, network 5, then an octet string. In 65 the length does not fit the tag octet, so
// the 06 after it holds the length.
constexpr const char* kAddressArm = "2E 21 05 65 06 01 02 03 04 05 06 2F";

TEST(BACnetValueSource, Arms) {
    BACnetValueSource none;
    ASSERT_TRUE(none.SetNone());
    ExpectRoundTrip(none, "08");
    EXPECT_EQ(none.GetEncodedLength(), 1);

    const auto object = DecodedWhole<BACnetValueSource>(kObjectArm);
    EXPECT_EQ(object.GetChoice(), BACnetValueSource::kObject);
    EXPECT_EQ(object.GetObject().GetContextTag(), 1);
    EXPECT_EQ(object.GetObject().GetObjectIdentifier().GetObjectInstance(), 1u);
    ExpectRoundTrip(object, kObjectArm);

    BACnetValueSource address;
    ASSERT_TRUE(address.SetAddress(BACnetAddress(5, kMac, 6)));
    EXPECT_TRUE(address.IsAddress());
    ExpectRoundTrip(address, kAddressArm);
    ExpectEveryCutRefused<BACnetValueSource>(FromHex(kAddressArm), BACnetObjectBase::kNoContextTag, kAnyKind);
    ExpectEveryCutRefused<BACnetValueSource>(FromHex(kObjectArm), BACnetObjectBase::kNoContextTag, kAnyKind);

    // A plain NULL, 00, is refused although its tag number is 0, because the none arm needs the
    // context tag 08. In the object row the identifier carries tag 0 where the accepted form has
    // tag 1, and the last row has a network number but no MAC address.
    ExpectDecodeRefusals<BACnetValueSource>({
        {"", 0, "Error: Invalid parameters"},
        {"00", 4, "Error: Invalid BACnetValueSource choice tag=[0]"},
        {"38", 4, "Error: Invalid BACnetValueSource choice tag=[3]"},
        {"F8", 0, "Error: Failed to decode the choice tag"},
        {"0E 0F", 4, "Error: Failed to decode none"},
        {"1E 0C 00 00 00 01 1F", 4, "Error: Failed to decode object"},
        {"2E 21 05 2F", 0, "Error: Failed to decode address"},
    });
}

TEST(BACnetValueSource, EqualityRefusalsAndRendering) {
    BACnetValueSource none;
    none.SetNone();
    BACnetValueSource otherNone;
    otherNone.SetNone();
    BACnetValueSource address;
    address.SetAddress(BACnetAddress(5, kMac, 6));
    const auto object = DecodedWhole<BACnetValueSource>(kObjectArm);
    const BACnetValueSource emptyA;
    const BACnetValueSource emptyB;
    EXPECT_TRUE(none.IsEqual(&otherNone));
    EXPECT_FALSE(none.IsEqual(&address));
    EXPECT_FALSE(object.IsEqual(&address));
    // Two unset sources are not equal, so equality also requires a value to be set.
    EXPECT_FALSE(emptyA.IsEqual(&emptyB));

    // A value source made valid around an address that is not.
    BACnetValueSource invalidAddress;
    // SetAddress() accepts the address without checking it, so IsValid() on the source says
    // nothing about the address inside. The error surfaces only on encoding, in the "address not
    // valid" row below.
    EXPECT_TRUE(invalidAddress.SetAddress(BACnetAddress()));
    EXPECT_TRUE(invalidAddress.IsValid());
    ExpectEncodeRefusals({
        {"no buffer", &none, false, 8, {kAbort, 0, "Invalid parameters"}},
        {"no room", &none, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"not valid", &emptyA, true, 8, {kAbort, 0, "Invalid BACnetValueSource object"}},
        {"address not valid", &invalidAddress, true, 16, {kAbort, 0, "Failed to encode the BACnetValueSource choice"}},
    });

    BACnetValueSource copy;
    copy = address;
    ExpectSameAsOriginal(address, copy);
    EXPECT_EQ(ElementNames(none), std::vector<std::string>{"None"});
    EXPECT_EQ(ElementNames(object), std::vector<std::string>{"Object"});
    EXPECT_EQ(ElementNames(address), std::vector<std::string>{"Address"});
    EXPECT_TRUE(ElementNames(emptyA).empty());
}

}  // namespace
}  // namespace ZyrBACnetStack
