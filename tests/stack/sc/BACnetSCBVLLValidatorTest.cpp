/*
 * Checks the rules applied to a BACnet/SC message after decoding: whether a NAK may answer it,
 * whether its header options are acceptable, and which data options must be removed before it is
 * passed on. Frames are written as hex, turned into message objects by the class that their first
 * octet selects, and handed to the static validator functions. The two larger tests are tables,
 * where a new rule is one more row.
 */
#include "stack/sc/BACnetSCBVLLValidator.h"

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetNPDU.h"
#include "stack/sc/BACnetSCMessages.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Octets;

const std::string kVmac = "02 00 00 00 00 01";
const std::string kUuid = "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F";
// VMAC, UUID, then two 16-bit lengths: 06 40 is 1600 and 05 D9 is 1497.
const std::string kConnectPayload = kVmac + " " + kUuid + " 06 40 05 D9";

// The message of a frame, decoded by its class.
std::unique_ptr<BACnetSCBVLL> Decoded(const std::string& hex) {
    const Octets octets = FromHex(hex);
    // The first octet is the function code and picks the class, so the hex must not be empty. The
    // caller owns the result.
    std::unique_ptr<BACnetSCBVLL> message(BACnetSCBVLL::BvllFactory(octets[0]));
    // ASSERT cannot be used in a function that returns a value, so a failed decode is reported and
    // the message is still returned.
    EXPECT_NE(message->Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), nullptr), 0) << hex;
    return message;
}

TEST(BACnetSCBVLLValidator, NoNakAnswersAResponseOrABroadcast) {
    for (std::uint8_t function = 0; function <= 13; ++function) {
        SCOPED_TRACE(function);
        BACnetSCBVLL header;
        // Function, no control flags, message id 1. The base class decodes this bare header, so no
        // function needs a payload here.
        const Octets octets = {function, 0, 0, 1};
        ASSERT_NE(header.Decode(octets.data(), 4, nullptr), 0);
        const bool response = function == 0 || function == 3 || function == 7 || function == 9 || function == 11;
        EXPECT_EQ(BACnetSCBVLLValidator::IsNakSuppressed(&header), response);
    }
    // Control 04 announces a destination, here all FF. Function 12 was not suppressed in the loop
    // above, so the broadcast address alone makes the difference.
    const auto broadcast = Decoded("0C 04 00 01 FF FF FF FF FF FF 00 07 01");
    EXPECT_TRUE(BACnetSCBVLLValidator::IsNakSuppressed(broadcast.get()));
    EXPECT_FALSE(BACnetSCBVLLValidator::IsNakSuppressed(nullptr));
}

TEST(BACnetSCBVLLValidator, HeaderOptionsOfConnectMessages) {
    // marker is the octet of the offending option, or 0 when no single option is to blame. In 22,
    // bit 20 says that data follows and the low five bits give type 2; in 45, bit 40 means must
    // understand and the type is 5.
    struct Case {
        const char* what;
        std::string frame;
        bool allowance;
        bool accepted;
        std::uint8_t marker;
        std::uint16_t code;
        const char* details;
    } cases[] = {
        {"a Connect-Request with Hello", "06 02 00 01 22 00 01 00 " + kConnectPayload, false, true, 0, 0, nullptr},
        {"a Hello of two octets", "06 02 00 01 22 00 02 00 00 " + kConnectPayload, false, false, 0x22, 145,
         "Hello destination option must contain a one-octet capabilities field"},
        {"a Connect-Request without Hello", "06 00 00 01 " + kConnectPayload, false, false, 0, 7,
         "Connect messages require the Hello destination option"},
        {"a Connect-Request without Hello, allowed", "06 00 00 01 " + kConnectPayload, true, true, 0, 0, nullptr},
        {"a Connect-Accept without Hello, allowance or not", "07 00 00 01 " + kConnectPayload, true, false, 0, 7,
         "Connect messages require the Hello destination option"},
        {"a Connect-Accept with a data option", "07 03 00 01 22 00 01 00 1F " + kConnectPayload, false, false, 0, 150,
         "Connect messages shall not include data options"},
        {"a Heartbeat-Request with an option to understand", "0A 02 00 01 45", false, false, 0x45, 146,
         "Unsupported destination option with Must Understand set"},
        {"a Heartbeat-Request with one to ignore", "0A 02 00 01 05", false, true, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto message = Decoded(c.frame);
        // Starting values that no row expects, which proves that the validator writes all three
        // outputs, also when it accepts.
        std::uint8_t marker = 0xEE;
        std::uint16_t code = 0xEEEE;
        const char* details = "";
        EXPECT_EQ(BACnetSCBVLLValidator::ValidateHeaderOptions(message.get(), marker, code, details, c.allowance),
                  c.accepted);
        EXPECT_EQ(marker, c.marker);
        EXPECT_EQ(code, c.code);
        EXPECT_STREQ(details, c.details);
    }
}

TEST(BACnetSCBVLLValidator, RelayedDataOptionsOfType3AreStripped) {
    // Control 09 carries an originating address and data options, as on a frame relayed by a hub;
    // 01 carries data options only. In the router row, NPDU control 08 adds source network 7. Only
    // bit 01 of capabilities spares the options.
    struct Case {
        const char* what;
        std::string frame;
        std::string npdu;
        std::uint8_t capabilities;
        bool stripped;
    } cases[] = {
        {"relayed by the hub, peer without the bit", "01 09 00 01 " + kVmac + " 83 03", "01 00", 0x00, true},
        {"relayed by the hub, peer with another bit", "01 09 00 01 " + kVmac + " 03", "01 00", 0x02, true},
        {"relayed by the hub, peer that takes them", "01 09 00 01 " + kVmac + " 03", "01 00", 0x01, false},
        {"from a direct peer", "01 01 00 01 03", "01 00", 0x00, false},
        {"through a router", "01 01 00 01 03", "01 08 00 07 01 09", 0x00, true},
        {"relayed, other types only", "01 09 00 01 " + kVmac + " 1F", "01 00", 0x00, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto message = Decoded(c.frame);
        BACnetNPDU npdu;
        const Octets octets = FromHex(c.npdu);
        BACnetStackErrorContainer error;
        ASSERT_NE(npdu.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), 0);
        EXPECT_EQ(BACnetSCBVLLValidator::StripRelayedDataOptions(message.get(), npdu, c.capabilities), c.stripped);
        // In the first row 83 has the more-follows bit set, so two options of type 3 are present
        // and both must go.
        const bool kept = std::any_of(message->GetDataOptions().begin(), message->GetDataOptions().end(),
                                      [](const BACnetSCHeaderOption& option) {
                                          return option.GetHeaderOptionType() == 3;
                                      });
        // The 1F row never held an option of type 3, so none is found there although nothing was
        // stripped.
        EXPECT_EQ(kept, !c.stripped && c.frame.find(" 1F") == std::string::npos);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
