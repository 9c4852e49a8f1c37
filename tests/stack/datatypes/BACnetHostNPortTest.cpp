/*
 * Tests an address and port pair, where the host is itself a choice between none, an IP address
 * and a name. The pair encodes the host between the tags 0E and 0F and the port after it in
 * context tag 1; inside the host, the context tag gives the choice. Limits on address length, name
 * length, character set and port are checked both on decoding and through setters or constructors.
 * Host setters and the port setter work together: the pair becomes valid only when the port is
 * set.
 */
#include "stack/datatypes/BACnetHostAddress.h"
#include "stack/datatypes/BACnetHostNPort.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

const Octets kLoopback = FromHex("7F 00 00 01");
const Octets kIpv6 = FromHex("FE 80 00 00 00 00 00 00 00 00 00 00 00 00 00 01");

// Inside the host, 08 means none, 1C an address of four octets and 2C a name. The length of the
// name includes a leading character set octet, so hub takes 4. Sixteen octets don't fit the tag's
// own length field, so IPv6 uses 1D followed by the length 10.
TEST(BACnetHostNPort, EncodesAndDecodesTheVectors) {
    struct Case {
        const char* what;
        BACnetHostNPort value;
        const char* hex;
    } cases[] = {
        {"IPv4 and port 47808", BACnetHostNPort(kLoopback.data(), 4, 47808), "0E 1C 7F 00 00 01 0F 1A BA C0"},
        {"port alone: host none", BACnetHostNPort(std::uint16_t{4443}), "0E 08 0F 1A 11 5B"},
        {"name", BACnetHostNPort("hub", 443), "0E 2C 00 68 75 62 0F 1A 01 BB"},
        {"IPv6 and port 0", BACnetHostNPort(kIpv6.data(), 16, 0),
         "0E 1D 10 FE 80 00 00 00 00 00 00 00 00 00 00 00 00 00 01 0F 19 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.value.IsValid());
        ZyrTest::ExpectRoundTrip(c.value, FromHex(c.hex));
        BACnetHostNPort copy;
        copy = c.value;
        ZyrTest::ExpectSameAsOriginal(c.value, copy);
    }

    BACnetHostNPort decoded;
    BACnetStackErrorContainer error;
    // The trailing FF belongs to whatever follows the pair. The decoder gets 11 octets and must
    // report 10.
    const Octets loopback = FromHex("0E 1C 7F 00 00 01 0F 1A BA C0 FF");
    EXPECT_EQ(decoded.Decode(loopback.data(), static_cast<std::uint16_t>(loopback.size()), &error), 10);
    EXPECT_TRUE(decoded.GetHost().IsIpAddress());
    EXPECT_EQ(Hex(decoded.GetHost().GetIpAddress(), decoded.GetHost().GetIpAddressLength()), "7F 00 00 01");
    EXPECT_EQ(decoded.GetPort(), 47808);
    // The name accessor gives null while the host holds an address, so callers have to test the
    // kind of host first.
    EXPECT_EQ(decoded.GetHost().GetHostName(), nullptr);
}

TEST(BACnetHostNPort, EveryCutShortEncodingIsRefusedWithoutReadingPastIt) {
    for (const char* hex : {"0E 2C 00 68 75 62 0F 1A 01 BB", "0E 1C 7F 00 00 01 0F 1A BA C0"}) {
        ZyrTest::ExpectEveryCutRefused<BACnetHostNPort>(FromHex(hex), BACnetObjectBase::kNoContextTag);
    }
}

TEST(BACnetHostNPort, DecodingRefusesMalformedHosts) {
    // Builds a name that is one octet too long. 2D FE 01 01 announces 257 octets: the character
    // set octet 00 and 256 letters. The input is otherwise complete, so the length limit is what
    // refuses it.
    std::string longName = "0E 2D FE 01 01 00";
    for (int i = 0; i < 256; ++i) {
        longName += " 61";
    }
    longName += " 0F 1A 12 34";
    // The port rows differ in code: 01 11 70 is 70000 and out of range (6), while input that ends
    // after the host lacks a required member (5).
    struct Case {
        const char* what;
        const char* hex;
        int reject;  // -1: nothing recorded by the host itself
        const char* log;
    } cases[] = {
        {"six-octet ip-address", "0E 1D 06 01 02 03 04 05 06 0F 1A BA C0", 0,
         "Invalid decoded ipAddress length=[6], must be 4 (IPv4) or 16 (IPv6)"},
        {"host of context tag 3", "0E 38 0F 1A BA C0", -1, "Invalid type of host address"},
        // Names a copy could not hold: the setter takes UTF-8 of at most 255 octets only.
        {"name in character set 5", "0E 2A 05 41 0F 1A 12 34", 0,
         "Invalid decoded name character set=[5], must be 0 (UTF-8)"},
        {"name of 256 octets", longName.c_str(), 0, "Invalid decoded name length=[256], must be at most 255"},
        {"port above 65535", "0E 08 0F 1B 01 11 70", 6, "Invalid port=[70000], must be at most 65535"},
        {"port missing", "0E 08 0F", 5, "Failed to decode port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetHostNPort value;
        BACnetStackErrorContainer error;
        const Octets input = FromHex(c.hex);
        const std::string log = ZyrTest::CaptureStackLog(
            [&] { EXPECT_EQ(value.Decode(input.data(), static_cast<std::uint16_t>(input.size()), &error), 0); });
        EXPECT_TRUE(ZyrTest::Contains(log, std::string("Error: ") + c.log)) << log;
        // A failed decode must not leave a value that looks usable, even where the host was read
        // before the port failed.
        EXPECT_FALSE(value.IsValid());
        if (c.reject >= 0) {
            EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
            EXPECT_EQ(error.GetCode(), c.reject);
        }
    }
    BACnetHostAddress host;
    BACnetStackErrorContainer error;
    ZyrTest::StackLogCapture log;
    // A null buffer with a nonzero length is refused before anything is read from it.
    EXPECT_EQ(host.Decode(nullptr, 4, &error), 0);
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kReject);
    EXPECT_EQ(error.GetCode(), 0);
}

TEST(BACnetHostNPort, SettersKeepTheirInvariants) {
    BACnetHostAddress host;
    ASSERT_TRUE(host.SetIpAddress(kLoopback.data(), 4));
    {
        ZyrTest::StackLogCapture log;
        // An address of 5 octets is refused and the stored IPv4 address survives, still valid.
        EXPECT_FALSE(host.SetIpAddress(kIpv6.data(), 5));
        EXPECT_TRUE(log.Contains("Error: Invalid ipAddressLength=[5], must be 4 (IPv4) or 16 (IPv6)"));
    }
    EXPECT_TRUE(host.IsValid());
    EXPECT_EQ(Hex(host.GetIpAddress(), host.GetIpAddressLength()), "7F 00 00 01");
    ASSERT_TRUE(host.SetIpAddress(kIpv6.data(), 16));
    EXPECT_EQ(host.GetIpAddressLength(), 16);
    {
        ZyrTest::StackLogCapture log;
        // Unlike the refused address above, a refused name leaves the host invalid. A caller that
        // ignores the result loses a host that was usable, until a setter succeeds again.
        EXPECT_FALSE(host.SetHostAddressName(std::string(256, 'h')));
        EXPECT_TRUE(log.Contains("Error: failed to set the host name"));
    }
    EXPECT_FALSE(host.IsValid());
    // 255 octets is the longest name accepted, and setting it makes the host valid again.
    EXPECT_TRUE(host.SetHostAddressName(std::string(255, 'h')));
    EXPECT_EQ(host.GetHostNameLength(), 255u);
    EXPECT_EQ(host.GetHostNameCharacterSet(), 0u);

    // The host setters leave the validity of the pair to SetPort.
    BACnetHostNPort pair;
    EXPECT_TRUE(pair.SetHostName("hub"));
    EXPECT_FALSE(pair.IsValid());
    EXPECT_TRUE(pair.SetPort(4443));
    EXPECT_TRUE(pair.IsValid());

    // A constructor whose host cannot be set gives an invalid value.
    ZyrTest::StackLogCapture log;
    // A length of 3 is neither IPv4 nor IPv6. The port is fine, so the host alone makes the pair
    // invalid.
    const BACnetHostNPort bad(kLoopback.data(), 3, 47808);
    EXPECT_FALSE(bad.IsValid());
    EXPECT_TRUE(log.Contains("Error: Failed to set the host to ipAddress"));
}

TEST(BACnetHostNPort, EqualityAndEncodingRefusals) {
    // The values differ from this one in a single respect each. The other name has the same
    // length, so the characters themselves must be compared, and the address has the same port but
    // another kind of host.
    const BACnetHostNPort a("hub", 443);
    EXPECT_TRUE(a.IsEqual(&a));
    const BACnetHostNPort otherPort("hub", 444);
    const BACnetHostNPort otherHost("bub", 443);
    const BACnetHostNPort ip(kLoopback.data(), 4, 443);
    EXPECT_FALSE(a.IsEqual(&otherPort));
    EXPECT_FALSE(a.IsEqual(&otherHost));
    EXPECT_FALSE(a.IsEqual(&ip));
    // Compares the pair with its own host, a different datatype, which must give false.
    EXPECT_FALSE(a.IsEqual(&a.GetHost()));
    EXPECT_FALSE(a.IsEqual(nullptr));

    const BACnetHostNPort invalid;
    // A capacity of 64 is more than these values need, so the first and last rows fail for the
    // reason they name and not for room.
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &invalid, true, 64, {ZyrTest::kAbort, 0, "Invalid BACnetHostNPort object"}},
        {"no room", &a, true, 0, {ZyrTest::kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"no buffer", &a, false, 64, {ZyrTest::kAbort, 0, "Invalid parameters"}},
    });

    RenderableElementList elements;
    EXPECT_TRUE(a.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 2u);
    EXPECT_EQ(elements.GetElements()[0].name, "Host");
    EXPECT_EQ(elements.GetElements()[1].name, "Port");
    EXPECT_EQ(a.GetName(), "HostNPort");
    EXPECT_EQ(a.GetDatatype(), 144);
    EXPECT_EQ(a.GetHost().GetDatatype(), 143);
}

}  // namespace
}  // namespace ZyrBACnetStack
