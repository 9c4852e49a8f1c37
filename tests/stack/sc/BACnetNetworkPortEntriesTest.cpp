/*
 * Pins down the wire form of four network port table entries by comparing them with octet strings
 * written out by hand. Each test takes an entry through the shared codec helpers: decoding,
 * encoding, truncated input, refused values and failed encodes. Refusals are matched on reason
 * number and text, so rewording a message in the stack breaks these tests. Setters and
 * constructors are checked separately from the decoders, because the two do not accept the same
 * values.
 */
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/network/BACnetRouterEntry.h"
#include "stack/sc/BACnetBDTEntry.h"
#include "stack/sc/BACnetFDTEntry.h"
#include "stack/sc/BACnetVMACEntry.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::kAbort;
using ZyrTest::kReject;
using ZyrTest::Octets;

constexpr auto kNoTag = BACnetObjectBase::kNoContextTag;

TEST(BACnetVMACEntry, DecodesAndEncodesAgain) {
    // Context tag 0 with extended length 6 carries the VMAC (0D 06), then context tag 1 carries
    // one octet, 0A, which is 10.
    const char* hex = "0D 06 A1 A2 A3 A4 A5 A6 19 0A";
    const auto entry = ZyrTest::DecodedWhole<BACnetVMACEntry>(hex);
    EXPECT_EQ(Hex(entry.GetVirtualMacAddress().GetValue(), 6), "A1 A2 A3 A4 A5 A6");
    ZyrTest::ExpectRoundTrip(entry, FromHex(hex));
    ZyrTest::ExpectEveryCutRefused<BACnetVMACEntry>(FromHex(hex), kNoTag);
    ZyrTest::ExpectDecodeRejected<BACnetVMACEntry>("", 0, nullptr);
    const BACnetVMACEntry invalid;
    // Columns: label, entry, whether a buffer is given, its size, and the expected failure. Abort
    // reason 4 goes with a buffer that is too small, reason 0 with an invalid entry or an absent
    // buffer.
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid BACnetVMACEntry"}},
        {"no room", &entry, true, 0, {kAbort, 4, nullptr}},
        {"no buffer", &entry, false, 16, {kAbort, 0, nullptr}},
    });
}

TEST(BACnetRouterEntry, EncodesAndDecodesTheVectors) {
    const Octets mac7 = FromHex("01 02 03 04 05 06 07");
    BACnetRouterEntry withIndex;
    // Only the first octet of mac7 is used because the length is 1, hence 19 01 in the encoding.
    // The true flag makes the 7 count as a performance index.
    ASSERT_TRUE(withIndex.SetRouterEntry(5, mac7.data(), 1, 1, true, 7));
    ZyrTest::ExpectRoundTrip(withIndex, FromHex("09 05 19 01 29 01 39 07"));
    BACnetRouterEntry withoutIndex;
    ASSERT_TRUE(withoutIndex.SetRouterEntry(65535, mac7.data(), 7, 2, false, 0));
    ZyrTest::ExpectRoundTrip(withoutIndex, FromHex("0A FF FF 1D 07 01 02 03 04 05 06 07 29 02"));
    // The entry without an index is the one to cut: the other form, cut after six octets, would
    // still be a complete entry.
    ZyrTest::ExpectEveryCutRefused<BACnetRouterEntry>(FromHex("0A FF FF 1D 07 01 02 03 04 05 06 07 29 02"), kNoTag);

    // Equal but for the performance index.
    BACnetRouterEntry same;
    // The flag is false, so the 7 is ignored: three fields of two octets each give the length of 6
    // below.
    ASSERT_TRUE(same.SetRouterEntry(5, mac7.data(), 1, 1, false, 7));
    EXPECT_FALSE(same.IsEqual(&withIndex));
    EXPECT_EQ(same.GetEncodedLength(), 6);

    RenderableAttributes attributes;
    EXPECT_TRUE(withIndex.GetAttributes(attributes));
    EXPECT_EQ(attributes["networkNumber"], "5");
    EXPECT_EQ(attributes["status"], "1");
}

TEST(BACnetRouterEntry, RefusesWhatDoesNotFit) {
    const Octets mac8 = FromHex("01 02 03 04 05 06 07 08");
    BACnetRouterEntry entry;
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(entry.SetRouterEntry(1, mac8.data(), 8, 0, false, 0));
        EXPECT_TRUE(log.Contains("Error: Refusing a [8] octet mac-address; BACNET_NPDU_MAX_DLEN is [7]"));
    }
    EXPECT_FALSE(entry.IsValid());
    {
        ZyrTest::StackLogCapture log;
        // The address length is 1 here, so the status is the only thing left to refuse.
        EXPECT_FALSE(entry.SetRouterEntry(1, mac8.data(), 1, 5, false, 0));
        EXPECT_TRUE(log.Contains("Error: Refusing an out-of-range BACnetRouterEntry status [5]; legal values are 0..2"));
    }
    // Each value is one step too wide for its field: 01 11 70 is 70000 in three octets, and 01 00
    // is 256 in two. These give reason 6, while an index cut short gives reason 4.
    ZyrTest::ExpectDecodeRefusals<BACnetRouterEntry>({
        {"0B 01 11 70 19 01 29 00", 6, "BACnetRouterEntry network-number [70000] exceeds Unsigned16"},
        {"09 01 1D 08 01 02 03 04 05 06 07 08 29 00", 6,
         "BACnetRouterEntry mac-address of [8] octets exceeds BACNET_NPDU_MAX_DLEN [7]"},
        {"09 01 19 01 2A 01 00", 6, "BACnetRouterEntry status [256] exceeds Unsigned8"},
        {"09 01 19 01 29 00 3A 01 00", 6, "BACnetRouterEntry performance-index [256] exceeds Unsigned8"},
        {"09 01 19 01 29 00 3A 01", 4, "Failed to decode performanceIndex"},
        {"", 0, "Invalid parameters"},
    });

    // A status the standard does not name is taken as it stands.
    const auto odd = ZyrTest::DecodedWhole<BACnetRouterEntry>(
        "09 01 19 01 29 05",
        "Error: BACnetRouterEntry status [5] is not one of available(0)/busy(1)/disconnected(2); accepting it "
        "verbatim");
    // The decoder keeps the 5 that SetRouterEntry refuses, and only logs it.
    EXPECT_EQ(odd.GetStatus(), 5u);
    EXPECT_FALSE(odd.HasPerformanceIndex());
}

TEST(BACnetBDTEntry, EncodesAndDecodesWithAndWithoutMask) {
    const Octets ip = FromHex("C0 A8 01 01");
    const Octets mask6 = FromHex("FF FF FF 00 AA BB");
    // The mask is offered as six octets, but the address has four, so only the first four mask
    // octets are kept.
    const BACnetBDTEntry withMask(ip.data(), 4, 47808, mask6.data(), 6);
    ASSERT_TRUE(withMask.IsValid());
    EXPECT_EQ(Hex(withMask.GetBroadcastMask(), withMask.GetBroadcastMaskLength()), "FF FF FF 00");
    // The outer 0E to 0F holds host and port: an inner 0E to 0F around the four address octets,
    // then 1A BA C0, port 47808. The mask follows under context tag 1.
    ZyrTest::ExpectRoundTrip(withMask, FromHex("0E 0E 1C C0 A8 01 01 0F 1A BA C0 0F 1C FF FF FF 00"));

    const char* noMask = "0E 0E 1C C0 A8 01 01 0F 1A BA C0 0F";
    const auto decoded = ZyrTest::DecodedWhole<BACnetBDTEntry>(noMask);
    EXPECT_EQ(decoded.GetBroadcastMask(), nullptr);
    EXPECT_EQ(decoded.GetBroadcastMaskLength(), 0);
    EXPECT_EQ(Hex(decoded.GetBbmdIpAddress(), decoded.GetBbmdIpAddressLength()), "C0 A8 01 01");
    EXPECT_EQ(decoded.GetBbmdPort(), 47808);
    ZyrTest::ExpectRoundTrip(decoded, FromHex(noMask));
    // The form without a mask is used because cutting the longer one just before its mask would
    // leave a valid entry.
    ZyrTest::ExpectEveryCutRefused<BACnetBDTEntry>(FromHex(noMask), kNoTag);
    EXPECT_FALSE(decoded.IsEqual(&withMask));

    // 1B announces three mask octets against a four-octet address. 1C announces four, but only two
    // follow.
    ZyrTest::ExpectDecodeRefusals<BACnetBDTEntry>({
        {"0E 0E 1C C0 A8 01 01 0F 1A BA C0 0F 1B FF FF FF", 0, "Invalid broadcastMask length"},
        {"0E 0E 1C C0 A8 01 01 0F 1A BA C0 0F 1C FF FF", 0, "Failed to decode broadcastMask"},
    });

    ZyrTest::StackLogCapture log;
    // A mask shorter than the address is logged and dropped, and the entry stays valid without it.
    // A short address makes the whole entry invalid.
    const BACnetBDTEntry shortMask(ip.data(), 4, 47808, mask6.data(), 3);
    EXPECT_TRUE(shortMask.IsValid());
    EXPECT_EQ(shortMask.GetBroadcastMask(), nullptr);
    const BACnetBDTEntry shortAddress(ip.data(), 3, 47808, mask6.data(), 4);
    EXPECT_FALSE(shortAddress.IsValid());
    EXPECT_TRUE(log.Contains("Error: failed to set the broadcastMask OctString"));
    EXPECT_TRUE(log.Contains("Error: failed to set the ipAddress OctString"));
}

TEST(BACnetFDTEntry, EncodesAndDecodesAndRefusesOutOfRangeTimes) {
    // Address and port share one octet string: four octets of IPv4 address, then BA C0 for port
    // 47808.
    const Octets ipv4 = FromHex("C0 A8 01 02 BA C0");
    const BACnetFDTEntry entry(ipv4.data(), 6, 300, 240);
    ASSERT_TRUE(entry.IsValid());
    const char* hex = "0D 06 C0 A8 01 02 BA C0 1A 01 2C 29 F0";
    ZyrTest::ExpectRoundTrip(entry, FromHex(hex));
    ZyrTest::ExpectEveryCutRefused<BACnetFDTEntry>(FromHex(hex), kNoTag);
    BACnetFDTEntry copy;
    copy = entry;
    ZyrTest::ExpectSameAsOriginal(entry, copy);

    // Sixteen octets of IPv6 address and two of port make 18.
    const Octets ipv6(18, 0x20);
    EXPECT_TRUE(BACnetFDTEntry(ipv6.data(), 18, 1, 1).IsValid());
    {
        ZyrTest::StackLogCapture log;
        // Four octets are an address without its port, so the length is refused.
        EXPECT_FALSE(BACnetFDTEntry(ipv4.data(), 4, 1, 1).IsValid());
        EXPECT_TRUE(log.Contains("Error: Error - failed to set the ipAddress OctString"));
    }
    ZyrTest::ExpectDecodeRefusals<BACnetFDTEntry>({
        {"0D 06 C0 A8 01 02 BA C0 1B 01 11 70 29 F0", 0, "timeToLive=[70000] exceeds UINT16_MAX"},
        {"0D 06 C0 A8 01 02 BA C0 1A 01 2C 2B 01 11 70", 0, "remainingTimeToLive=[70000] exceeds UINT16_MAX"},
        {"0C C0 A8 01 02 1A 01 2C 29 F0", 0, "Invalid ipAddress length"},
    });

    const BACnetFDTEntry invalid;
    // In the last row the address field takes 8 of the 10 octets, and the time to live (1A 01 2C)
    // needs 3 more, so the failure falls on that field.
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid BACnetFDTEntry object"}},
        {"no room", &entry, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"too little room", &entry, true, 10, {kAbort, 4, "Failed to encode time to live"}},
    });
}

}  // namespace
}  // namespace ZyrBACnetStack
