/*
 * Builds an authentication factor and its format through constructors and setters, then compares
 * them with the octets they should give. The factor becomes valid only once its three members are
 * set. The format requires its type but not its vendor members, and holds those to 16 bits both in
 * decoding and in its setters.
 */
#include "stack/datatypes/BACnetAuthenticationFactor.h"
#include "stack/datatypes/BACnetAuthenticationFactorFormat.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <cstdint>

// The authentication factor and its format, as the access-control objects
// build them in code.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetAuthenticationFactor, BuiltFromItsThreeMembers) {
    const std::uint8_t octets[] = {0x01, 0x02, 0x03};
    const BACnetAuthenticationFactor factor(1, 0, octets, sizeof octets);
    ExpectRoundTrip(factor, "09 01 19 00 2B 01 02 03");

    BACnetAuthenticationFactor partial;
    ASSERT_TRUE(partial.SetFormatType(1));
    ASSERT_TRUE(partial.SetFormatClass(0));
    EXPECT_FALSE(partial.IsValid()) << "the octets are not set yet";
    StackLogCapture log;
    // A null pointer with a length of 3 is refused and logged, and the factor remains without
    // octets.
    EXPECT_FALSE(partial.SetValue(nullptr, 3));
    EXPECT_TRUE(log.Contains("failed to set the value"));
    EXPECT_FALSE(partial.IsValid());

    StackLogCapture constructed;
    const BACnetAuthenticationFactor refused(1, 0, nullptr, 3);
    EXPECT_TRUE(constructed.Contains("failed to set value when creating BACnetAuthenticationFactor"));
    EXPECT_FALSE(refused.IsValid());
}

TEST(BACnetAuthenticationFactorFormat, VendorValuesAreUnsigned16) {
    // `1B 01 11 70` is 0x011170 = 70000 in three octets, and `2B 01 00 00` is 65536, the first
    // value too large.
    ExpectDecodeRefusals<BACnetAuthenticationFactorFormat>({
        {"09 05 1B 01 11 70", 6, "vendor-id or vendor-format is above 65535"},
        {"09 05 19 07 2B 01 00 00", 6, "vendor-id or vendor-format is above 65535"},
        {"09 05 1A 01", 4, "malformed optional vendorId"},
    });

    BACnetAuthenticationFactorFormat format;
    EXPECT_TRUE(format.SetVendorId(65535));
    // The refused call leaves the 65535 set before it in place.
    EXPECT_FALSE(format.SetVendorId(65536));
    EXPECT_EQ(format.GetVendorId(), 65535u);
    // A refused first value does not make the member present.
    EXPECT_FALSE(format.SetVendorFormat(70000));
    EXPECT_FALSE(format.HasVendorFormat());
    EXPECT_FALSE(format.IsValid()) << "no format type yet";
    ASSERT_TRUE(format.SetFormatType(22));
    // Type 22 is written as 0x16; the absent vendor format leaves no octets.
    ExpectRoundTrip(format, "09 16 1A FF FF");
}

}  // namespace
}  // namespace ZyrBACnetStack
