/*
 * Checks a network address, which is a network number followed by the octets of a MAC. Fixed
 * vectors are decoded, encoded, cut short and copied, and further tests cover comparison and
 * refusal. A MAC of no octets is a valid address, whereas a null pointer with a length above 0 is
 * not; several cases rest on that difference.
 */
#include "stack/datatypes/BACnetAddress.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Octets;

// `21` and `22` are unsigned numbers of one and two octets, so network 0 still takes an octet.
// `61` is an octet string of one octet; from five on the length moves to an octet of its own,
// hence `65 06` for the VMAC.
TEST(BACnetAddress, EncodesAndDecodesTheVectors) {
    const Octets vmac = FromHex("A1 A2 A3 A4 A5 A6");
    const std::uint8_t mstp = 0x0A;
    struct Case {
        const char* what;
        BACnetAddress value;
        const char* hex;
    } cases[] = {
        {"network 0, no MAC", BACnetAddress(0, nullptr, 0), "21 00 60"},
        {"MS/TP on network 5", BACnetAddress(5, &mstp, 1), "21 05 61 0A"},
        {"BACnet/SC VMAC on network 65535", BACnetAddress(65535, vmac.data(), 6), "22 FF FF 65 06 A1 A2 A3 A4 A5 A6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.value.IsValid());
        ZyrTest::ExpectRoundTrip(c.value, FromHex(c.hex));
        // Default-built first, so that this goes through assignment; the copy constructor is used
        // further down.
        BACnetAddress copy;
        copy = c.value;
        ZyrTest::ExpectSameAsOriginal(c.value, copy);
    }
    ZyrTest::ExpectEveryCutRefused<BACnetAddress>(FromHex("22 FF FF 65 06 A1 A2 A3 A4 A5 A6"),
                                                  BACnetObjectBase::kNoContextTag);
}

TEST(BACnetAddress, ComparesNetworkAndMac) {
    // The second octet is 0 on purpose: `longerMac` differs from `a` only by a trailing zero,
    // which a comparison must notice by the length.
    const std::uint8_t mac[2] = {0x0A, 0x00};
    const BACnetAddress a(5, mac, 1);
    const BACnetAddress same(5, mac, 1);
    const BACnetAddress otherNetwork(6, mac, 1);
    const BACnetAddress longerMac(5, mac, 2);
    EXPECT_TRUE(a.IsEqual(&same));
    EXPECT_FALSE(a.IsEqual(&otherNetwork));
    EXPECT_FALSE(a.IsEqual(&longerMac));
    EXPECT_FALSE(a.IsEqual(nullptr));
    EXPECT_EQ(a.GetMacAddressLength(), 1);

    const BACnetAddress empty(7, nullptr, 0);
    const BACnetAddress copy(empty);
    EXPECT_TRUE(copy.IsValid());
    // No octets means a null pointer here, so a reader has to go by the length before it touches
    // the MAC.
    EXPECT_EQ(copy.GetMacAddress(), nullptr);
    EXPECT_EQ(copy.GetMacAddressLength(), 0);
    EXPECT_TRUE(copy.IsEqual(&empty));
    EXPECT_EQ(copy.GetNetworkNumber(), 7);
}

TEST(BACnetAddress, RefusesWhatIsNotAnAddress) {
    using ZyrTest::kAbort;
    using ZyrTest::kReject;
    // Each refusal decodes into a new object, so nothing from an earlier case can affect it.
    ZyrTest::ExpectDecodeRefused(*std::make_unique<BACnetAddress>(), {}, {kReject, 0, "Invalid parameters"});
    // Context tags in place of the application tags.
    ZyrTest::ExpectDecodeRefused(*std::make_unique<BACnetAddress>(), FromHex("09 05 61 0A"),
                                 {kReject, 4, "Failed to decode networkNumber"});
    // The MAC limit is tried just past its end: `FE` says that two octets of length follow, and
    // `01 00` is 256. Cut to eight bits, that would become 0, an empty MAC.
    ZyrTest::ExpectDecodeRefused(*std::make_unique<BACnetAddress>(), FromHex("21 05 19 0A"),
                                 {kReject, 4, "Failed to decode macAddress"});
    // A MAC of 256 octets cannot be held.
    ZyrTest::ExpectDecodeRefused(*std::make_unique<BACnetAddress>(),
                                 ZyrTest::Concat(FromHex("21 05 65 FE 01 00"), Octets(256, 0x11)),
                                 {kReject, 6, "Invalid macAddress length=[256], must be at most 255"});
    // A network number of more than 16 bits; a copy would keep only the low 16 (network 304).
    ZyrTest::ExpectDecodeRefused(*std::make_unique<BACnetAddress>(), FromHex("23 97 01 30 61 00"),
                                 {kReject, 6, "Invalid networkNumber=[9896240], must be at most 65535"});

    const BACnetAddress invalid;
    const BACnetAddress valid(1, nullptr, 0);
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid BACnetAddress object"}},
        {"no room", &valid, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
        {"no buffer", &valid, false, 16, {kAbort, 0, "Invalid parameters"}},
    });
    // The capture must exist before the constructor runs, as the constructor has no result and
    // reports its failure in the log.
    ZyrTest::StackLogCapture log;
    const BACnetAddress refused(1, nullptr, 1);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(log.Contains("Error: Failed to set the address"));
}

}  // namespace
}  // namespace ZyrBACnetStack
