#include "stack/network/BACnetSCHeaderOption.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

std::uint16_t DecodeExact(BACnetSCHeaderOption& option, const Octets& octets) {
    auto block = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(octets.size(), 1));
    std::copy(octets.begin(), octets.end(), block.get());
    return option.Decode(octets.empty() ? nullptr : block.get(), static_cast<std::uint16_t>(octets.size()), nullptr);
}

std::string Encode(const BACnetSCHeaderOption& option, std::uint16_t capacity = 64) {
    Octets buffer(capacity + 4u, 0xEE);
    const std::uint16_t written = option.Encode(buffer.data(), capacity, nullptr);
    EXPECT_EQ(buffer[capacity], 0xEE) << "wrote past the capacity";
    return Hex(buffer.data(), written);
}

TEST(BACnetSCHeaderOption, DecodesEachFormOfTheMarker) {
    struct Case {
        const char* what;
        const char* hex;
        std::uint16_t consumed;
        std::uint8_t type;
        bool more;
        bool mustUnderstand;
        bool data;
        const char* dataHex;
    } cases[] = {
        {"Hello", "22 00 01 05", 4, 2, false, false, true, "05"},
        {"Hello with More Options", "A2 00 01 05", 4, 2, true, false, true, "05"},
        {"data flag with no data", "20 00 00", 3, 0, false, false, true, ""},
        {"no data flag: one octet whatever follows", "41 00 05 01 02", 1, 1, false, true, false, ""},
        {"must understand, proprietary type with data", "FF 00 03 01 02 03 AA", 6, 31, true, true, true, "01 02 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetSCHeaderOption option;
        EXPECT_EQ(DecodeExact(option, FromHex(c.hex)), c.consumed);
        EXPECT_EQ(option.GetHeaderOptionType(), c.type);
        EXPECT_EQ(option.HasMoreOptions(), c.more);
        EXPECT_EQ(option.HasMustUnderstand(), c.mustUnderstand);
        EXPECT_EQ(option.HasHeaderData(), c.data);
        EXPECT_EQ(Hex(option.GetHeaderData(), option.GetHeaderDataLength()), c.dataHex);
        const Octets wire = FromHex(c.hex);
        EXPECT_EQ(Encode(option, c.consumed), Hex(wire.data(), c.consumed));
    }
}

TEST(BACnetSCHeaderOption, RefusesCutShortOptionsWithTheReason) {
    struct Case {
        const char* hex;
        const char* log;
    } cases[] = {
        {"", "Buffer does not exist"},
        {"20", "Invalid bufferLength for header option with header data"},
        {"22 00", "Invalid bufferLength for header option with header data"},
        {"22 00 02 05", "Remaining number of bytes=[1] is smaller than the expected headerLength=[2]"},
        {"3F FF FF 00", "Remaining number of bytes=[1] is smaller than the expected headerLength=[65535]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        BACnetSCHeaderOption option;
        const std::string log = ZyrTest::CaptureStackLog([&] { EXPECT_EQ(DecodeExact(option, FromHex(c.hex)), 0); });
        EXPECT_TRUE(ZyrTest::Contains(log, std::string("Error: ") + c.log)) << log;
    }
}

TEST(BACnetSCHeaderOption, EncodesTheHelloOptionAndRefusesTooLittleRoom) {
    BACnetSCHeaderOption hello;
    hello.SetHelloOption(false, 0x03);
    EXPECT_TRUE(hello.IsHelloOption());
    EXPECT_EQ(hello.GetHelloCapabilities(), 0x03);
    EXPECT_EQ(Encode(hello), "22 00 01 03");
    hello.SetHelloOption(true, 0x01);
    EXPECT_EQ(Encode(hello), "A2 00 01 01");
    hello.SetMoreOptions(false);
    EXPECT_EQ(Encode(hello), "22 00 01 01");
    EXPECT_EQ(hello.GetEncodedLength(), 4);

    const std::string log = ZyrTest::CaptureStackLog([&] {
        EXPECT_EQ(Encode(hello, 3), "");
        EXPECT_EQ(hello.Encode(nullptr, 8, nullptr), 0);
    });
    EXPECT_TRUE(ZyrTest::Contains(log, "Error: Not enough space in the buffer to encode the headerOption")) << log;
    EXPECT_TRUE(ZyrTest::Contains(log, "Error: Buffer does not exist")) << log;

    // Data without the data flag is not written; a Hello option whose data
    // is not one octet carries no capabilities.
    const Octets two = FromHex("01 02");
    const BACnetSCHeaderOption flagless(0x02, two.data(), 2);
    EXPECT_EQ(Encode(flagless), "02");
    EXPECT_EQ(flagless.GetHelloCapabilities(), 0);
    const BACnetSCHeaderOption copy = flagless;
    EXPECT_EQ(copy.GetHeaderDataLength(), 2);
}

}  // namespace
}  // namespace ZyrBACnetStack
