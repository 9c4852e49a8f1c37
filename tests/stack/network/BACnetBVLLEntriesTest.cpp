#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetBVLLBDTEntry.h"
#include "stack/network/BACnetBVLLFDTEntry.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::CaptureStackLog;
using ZyrTest::Contains;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

// The entry's encoding, which records nothing.
std::string Encoded(const ICodable& entry) {
    const ZyrTest::CodecResult result = ZyrTest::EncodeValue(entry, 10);
    EXPECT_FALSE(result.error.IsSet());
    return result.hex;
}

TEST(BACnetBVLLBDTEntry, DecodesEncodesRendersAndGivesTheForwardingAddress) {
    struct Case {
        const char* octets;
        const char* address;
        const char* mask;
        const char* forwardTo;
    } cases[] = {
        {"C0 A8 01 0A BA C0 FF FF FF 00", "192.168.1.10:47808", "FFFFFF00", "C0 A8 01 FF BA C0"},  // one-hop
        {"0A 00 00 05 BA C1 FF FF FF FF", "10.0.0.5:47809", "FFFFFFFF", "0A 00 00 05 BA C1"},      // two-hop
        {"AC 10 05 01 00 01 FF 0F 00 FF", "172.16.5.1:1", "FF0F00FF", "AC F0 FF 01 00 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.octets);
        BACnetBVLLBDTEntry entry;
        const Octets octets = FromHex(c.octets);
        BACnetStackErrorContainer error;
        EXPECT_EQ(entry.Decode(octets.data(), 10, &error), 10);
        EXPECT_FALSE(error.IsSet());
        EXPECT_EQ(Encoded(entry), Hex(octets));
        RenderableAttributes attributes;
        EXPECT_TRUE(entry.GetAttributes(attributes));
        EXPECT_EQ(attributes["bbmdaddress"], c.address);
        EXPECT_EQ(attributes["broadcastdistributionmask"], c.mask);
        std::array<std::uint8_t, 6> forward{};
        EXPECT_TRUE(entry.CalculateBBMDAddress(forward.data(), 6));
        EXPECT_EQ(Hex(forward.data(), 6), c.forwardTo);
        EXPECT_TRUE(entry == BACnetBVLLBDTEntry(octets.data(), 6, octets.data() + 6, 4));
    }
}

TEST(BACnetBVLLBDTEntry, RefusalsLeaveTheMembersZeroAndRecordNothing) {
    const Octets nine = FromHex("C0 A8 01 0A BA C0 FF FF FF");
    BACnetBVLLBDTEntry entry;
    BACnetStackErrorContainer error;
    std::uint16_t result = 1;
    EXPECT_TRUE(Contains(CaptureStackLog([&] { result = entry.Decode(nine.data(), 9, &error); }),
                         "Not enough bytes to decode BDT Entry message"));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(error.IsSet());
    std::array<std::uint8_t, 10> out{};
    EXPECT_TRUE(Contains(CaptureStackLog([&] { result = entry.Encode(out.data(), 9, &error); }),
                         "Not enough bytes to encode BDT Entry message"));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(error.IsSet());

    const std::uint8_t mask[] = {0xFF, 0xFF, 0xFF, 0x00};
    const std::string log = CaptureStackLog([&] {
        const BACnetBVLLBDTEntry shortAddress(nine.data(), 5, mask, 3);
        EXPECT_EQ(Encoded(shortAddress), "00 00 00 00 00 00 00 00 00 00");
    });
    EXPECT_TRUE(Contains(log, "Could not set host IP address"));
    EXPECT_TRUE(Contains(log, "Could not set host broadcast mask address"));
    EXPECT_TRUE(
        Contains(CaptureStackLog([&] { BACnetBVLLBDTEntry(nullptr, 6, mask, 4); }), "bbmdIpAddress does not exist"));
}

TEST(BACnetBVLLFDTEntry, LivesForItsTimeToLivePlusThirtySeconds) {
    const std::uint8_t address[] = {0xC0, 0xA8, 0x01, 0x0B, 0xBA, 0xC0};
    BACnetBVLLFDTEntry entry(address, 6, 60, 1000);
    EXPECT_EQ(entry.GetRemainingTime(), 90);
    EXPECT_EQ(entry.UpdateRemainingTime(1050), 40);
    EXPECT_EQ(entry.UpdateRemainingTime(1091), 0);
    EXPECT_EQ(entry.GetRemainingTime(), 40);
    EXPECT_EQ(entry.UpdateRemainingTime(1090), 0);
    EXPECT_EQ(entry.GetRemainingTime(), 0);
    EXPECT_EQ(entry.UpdateRemainingTime(900), 90) << "a clock that runs backwards leaves the whole lifetime";

    EXPECT_EQ(BACnetBVLLFDTEntry(address, 6, 65535, 0).GetRemainingTime(), 65535);
    EXPECT_EQ(BACnetBVLLFDTEntry(address, 6, 65505, 0).GetRemainingTime(), 65535);
    EXPECT_EQ(BACnetBVLLFDTEntry(address, 6, 65504, 0).GetRemainingTime(), 65534);
    entry.SetTimeToLive(10);
    entry.SetRegistrationTime(2000);
    EXPECT_EQ(entry.GetRemainingTime(), 40);
    EXPECT_EQ(entry.UpdateRemainingTime(2040), 0);
    EXPECT_EQ(entry.UpdateRemainingTime(2041), 0);
}

TEST(BACnetBVLLFDTEntry, WireFormAndRendering) {
    const Octets octets = FromHex("C0 A8 01 0B BA C0 00 3C 00 5A");
    BACnetBVLLFDTEntry entry;
    BACnetStackErrorContainer error;
    EXPECT_EQ(entry.Decode(octets.data(), 10, &error), 10);
    EXPECT_EQ(entry.GetTimeToLive(), 60);
    EXPECT_EQ(entry.GetRemainingTime(), 90);
    EXPECT_EQ(Encoded(entry), Hex(octets));
    RenderableAttributes attributes;
    EXPECT_TRUE(entry.GetAttributes(attributes));
    EXPECT_EQ(attributes["bacnetipaddress"], "192.168.1.11:47808");
    EXPECT_EQ(attributes["timetolive"], "60");
    EXPECT_EQ(attributes["remainingtimetolive"], "90");

    std::uint16_t result = 1;
    EXPECT_EQ(CaptureStackLog([&] { result = entry.Decode(octets.data(), 9, &error); }), "");
    EXPECT_EQ(result, 0);
    std::array<std::uint8_t, 10> out{};
    EXPECT_EQ(CaptureStackLog([&] { result = entry.Encode(out.data(), 9, &error); }), "");
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(error.IsSet());
}

}  // namespace
}  // namespace ZyrBACnetStack
