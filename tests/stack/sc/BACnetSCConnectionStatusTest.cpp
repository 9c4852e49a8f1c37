/*
 * Checks the status records kept for three kinds of BACnet/SC connection, comparing them with
 * encodings assembled from shared hex pieces. A connection state runs from 0 to 3, and error and
 * error details belong only to states 2 and 3. That rule is tested in both directions: setting
 * state 1 clears a stored error, and decoding a record that carries one in state 1 logs the fault
 * and drops it. The records differ in when they become valid, so each test begins by establishing
 * that.
 */
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/sc/BACnetSCDirectConnection.h"
#include "stack/sc/BACnetSCHubConnection.h"
#include "stack/sc/BACnetSCHubFunctionConnection.h"
#include "stack/sc/BACnetSCStatusMembers.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::kAbort;
using ZyrTest::kReject;
using ZyrTest::Octets;

// A date-time with every field unspecified, and 21 December 2026 10:30:00.00.
const std::string kUnspecified = "A4 FF FF FF FF B4 FF FF FF FF";
// 7E is 126, counted from 1900, then month 12, day 21 and weekday 1, a Monday. The time is 0A 1E,
// 10:30.
const std::string kMoment = "A4 7E 0C 15 01 B4 0A 1E 00 00";
// Error class communication (7), code 179; details "hi".
const std::string kError = "91 07 91 B3";
const std::string kVmac = "A1 A2 A3 A4 A5 A6";
const std::string kUuid = "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF";

// The same instant as kMoment in object form. The two must be changed together, or the expected
// encodings no longer match.
BACnetDateTime Moment() {
    return BACnetDateTime(BACnetPrimitiveDATE(126, 12, 21, 1), BACnetPrimitiveTIME(10, 30, 0, 0));
}

TEST(BACnetSCHubConnection, ResetValueAndTheStatesWithErrors) {
    const BACnetSCHubConnection reset;
    // This type is valid as constructed, unlike the other two connection types below.
    EXPECT_TRUE(reset.IsValid());
    const std::string resetHex = "09 00 1E " + kUnspecified + " 1F 2E " + kUnspecified + " 2F";
    ZyrTest::ExpectRoundTrip(reset, FromHex(resetHex));
    ZyrTest::ExpectEveryCutRefused<BACnetSCHubConnection>(FromHex(resetHex), BACnetObjectBase::kNoContextTag);

    BACnetSCHubConnection failed;
    // State 3 with details but no error: tag 3 is left out and the details follow directly as 4B
    // 00 68 69, a character set octet and then "hi".
    ASSERT_TRUE(failed.SetConnectionState(3));
    ASSERT_TRUE(failed.SetConnectTimestamp(Moment()));
    ASSERT_TRUE(failed.SetErrorDetails("hi"));
    ZyrTest::ExpectRoundTrip(failed, FromHex("09 03 1E " + kMoment + " 1F 2E " + kUnspecified + " 2F 4B 00 68 69"));

    BACnetSCHubConnection broken;
    ASSERT_TRUE(broken.SetConnectionState(2));
    ASSERT_TRUE(broken.SetDisconnectTimestamp(Moment()));
    // Class 7 and code 179 become 91 07 91 B3, wrapped in 3E and 3F.
    ASSERT_TRUE(broken.SetError(7, 179));
    ASSERT_TRUE(broken.SetErrorDetails("hi"));
    ZyrTest::ExpectRoundTrip(
        broken, FromHex("09 02 1E " + kUnspecified + " 1F 2E " + kMoment + " 2F 3E " + kError + " 3F 4B 00 68 69"));
    EXPECT_FALSE(broken.IsEqual(&failed));

    RenderableElementList elements;
    EXPECT_TRUE(broken.GetElements(elements));
    // State, two timestamps, error and details. The error sits at index 3, which is also its
    // context tag.
    ASSERT_EQ(elements.GetCount(), 5u);
    EXPECT_EQ(elements.GetElements()[3].name, "Error");
    EXPECT_EQ(elements.GetElements()[3].contextTag, 3);

    // Connected again: the error goes.
    ASSERT_TRUE(broken.SetConnectionState(1));
    EXPECT_FALSE(broken.GetError().IsValid());
    EXPECT_FALSE(broken.GetErrorDetails().IsValid());
    {
        ZyrTest::StackLogCapture log;
        // 4 is the first value past the legal range.
        EXPECT_FALSE(broken.SetConnectionState(4));
        EXPECT_TRUE(log.Contains("Error: Invalid connectionState=[4]"));
    }
    ZyrTest::StackLogCapture log;
    // A default date-time is refused. An unspecified time has to be given explicitly, as
    // UnspecifiedDateTime() does further down.
    EXPECT_FALSE(broken.SetConnectTimestamp(BACnetDateTime()));
    EXPECT_TRUE(log.Contains("Error: Invalid connectTimestamp"));
}

TEST(BACnetSCHubConnection, DropsAnErrorTheStateDoesNotCarryAndRefusesABrokenOne) {
    const auto connected = ZyrTest::DecodedWhole<BACnetSCHubConnection>(
        "09 01 1E " + kMoment + " 1F 2E " + kUnspecified + " 2F 3E " + kError + " 3F",
        "Error: Non-conformant BACnetSCHubConnection: error/error-details present with connectionState=[1] (cl. "
        "12.56.88: shall be absent) - dropped");
    // Encoding again shows that the error is really gone from the record and not merely hidden
    // from the getters.
    EXPECT_EQ(ZyrTest::EncodeValue(connected).hex, "09 01 1E " + kMoment + " 1F 2E " + kUnspecified + " 2F");

    // In the first row the error holds a class but no code before its closing tag. The last row
    // ends after the first timestamp, and the second one is mandatory.
    ZyrTest::ExpectDecodeRefusals<BACnetSCHubConnection>({
        {"09 03 1E " + kUnspecified + " 1F 2E " + kUnspecified + " 2F 3E 91 07 3F", 4, "Failed to decode error"},
        {"", 0, "Invalid parameters"},
        {"09 01 1E " + kUnspecified + " 1F", 0, "Failed to decode disconnectTimestamp"},
    });

    BACnetSCHubConnection invalid;
    // A new hub connection is valid, so it has to be made invalid by hand.
    invalid.SetValid(false);
    // The same invalid object gives reason 4 when the buffer has no room, so space is checked
    // before validity.
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &invalid, true, 64, {kAbort, 0, "Invalid BACnetSCHubConnection object"}},
        {"no room", &invalid, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
    });
}

TEST(BACnetSCHubFunctionConnection, ReportsAConnectedPeer) {
    BACnetSCHubFunctionConnection peer;
    EXPECT_FALSE(peer.IsValid());
    const Octets vmac = FromHex(kVmac);
    const Octets uuid = FromHex(kUuid);
    ASSERT_TRUE(peer.SetConnectionState(1));
    ASSERT_TRUE(peer.SetConnectTimestamp(Moment()));
    ASSERT_TRUE(peer.SetDisconnectTimestamp(BACnetSCStatusMembers::UnspecifiedDateTime()));
    // A port of 0 without a host encodes as 0E 08 0F 19 00: an empty choice under tag 0, then the
    // port.
    ASSERT_TRUE(peer.SetPeerAddress(BACnetHostNPort(std::uint16_t{0})));
    ASSERT_TRUE(peer.SetPeerVmac(vmac.data(), 6));
    ASSERT_TRUE(peer.SetPeerUuid(uuid.data(), 16));
    // This record starts out invalid, and the test marks it valid once the fields are filled in.
    peer.SetValid(true);
    const std::string hex = "09 01 1E " + kMoment + " 1F 2E " + kUnspecified + " 2F 3E 0E 08 0F 19 00 3F 4D 06 " +
                            kVmac + " 5D 10 " + kUuid;
    ZyrTest::ExpectRoundTrip(peer, FromHex(hex));
    ZyrTest::ExpectEveryCutRefused<BACnetSCHubFunctionConnection>(FromHex(hex), BACnetObjectBase::kNoContextTag);

    const auto dropped = ZyrTest::DecodedWhole<BACnetSCHubFunctionConnection>(
        hex + " 6E " + kError + " 6F 7B 00 68 69",
        "Error: Non-conformant BACnetSCHubFunctionConnection: error/error-details present with connectionState=[1] "
        "(cl. 12.56.93: shall be absent) - dropped");
    // With the error dropped, the record equals the one built without it.
    EXPECT_TRUE(dropped.IsEqual(&peer));
    // The same two fields are kept in state 2.
    const auto withErrors = ZyrTest::DecodedWhole<BACnetSCHubFunctionConnection>(
        "09 02 1E " + kMoment + " 1F 2E " + kMoment + " 2F 3E 0E 08 0F 19 00 3F 4D 06 " + kVmac + " 5D 10 " + kUuid +
        " 6E " + kError + " 6F 7B 00 68 69");
    EXPECT_TRUE(withErrors.GetError().IsValid());
    EXPECT_EQ(withErrors.GetErrorDetails().GetValue(), "hi");

    // The record stops after the VMAC. The UUID is mandatory here, and its absence gives reason 5.
    ZyrTest::ExpectDecodeRejected<BACnetSCHubFunctionConnection>(
        "09 01 1E " + kMoment + " 1F 2E " + kUnspecified + " 2F 3E 0E 08 0F 19 00 3F 4D 06 " + kVmac, 5,
        "decode peerUuid");
    const BACnetSCHubFunctionConnection reset;
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &reset, true, 64, {kAbort, 0, "Invalid BACnetSCHubFunctionConnection"}},
        {"no room", &peer, true, 0, {kAbort, 4, nullptr}},
    });
}

TEST(BACnetSCDirectConnection, EncodesOnceItsUriOrStateIsSet) {
    BACnetSCDirectConnection connection;
    EXPECT_FALSE(connection.IsValid());
    ZyrTest::ExpectEncodeRefusals({
        {"not valid", &connection, true, 64, {kAbort, 0, "Invalid BACnetSCDirectConnection"}},
    });
    // The URI alone makes the record valid; the state stays 0 and both timestamps unspecified.
    ASSERT_TRUE(connection.SetConnectionUri("wss://peer:4443"));
    // The length 10 is hexadecimal for 16: one character set octet and the 15 characters of the
    // URI.
    const std::string hex =
        "0D 10 00 " + ZyrTest::Hex(reinterpret_cast<const std::uint8_t*>("wss://peer:4443"), 15) + " 19 00 2E " +
        kUnspecified + " 2F 3E " + kUnspecified + " 3F";
    ZyrTest::ExpectRoundTrip(connection, FromHex(hex));
    EXPECT_EQ(connection.GetConnectionUri(), "wss://peer:4443");

    BACnetSCDirectConnection stateOnly;
    ASSERT_TRUE(stateOnly.SetConnectionState(1));
    // Without a URI, tag 0 is still sent, holding only the character set octet: 09 00.
    EXPECT_EQ(ZyrTest::EncodeValue(stateOnly).hex, "09 00 19 01 2E " + kUnspecified + " 2F 3E " + kUnspecified + " 3F");

    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(stateOnly.SetPeerVmac(FromHex(kVmac).data(), 5));
        EXPECT_FALSE(stateOnly.SetConnectionState(4));
        EXPECT_TRUE(log.Contains("Error: Invalid peerVmac"));
        EXPECT_TRUE(log.Contains("Error: Invalid connectionState=[4]"));
    }
    // The refused five-octet VMAC left nothing behind, so the field still counts as absent.
    EXPECT_EQ(stateOnly.GetPeerVmac(), nullptr);
    EXPECT_EQ(stateOnly.GetPeerVmacLength(), 0);
    const Octets vmac = FromHex(kVmac);
    const Octets uuid = FromHex(kUuid);
    ASSERT_TRUE(stateOnly.SetPeerVmac(vmac.data(), 6));
    ASSERT_TRUE(stateOnly.SetPeerUuid(uuid.data(), 16));
    ASSERT_TRUE(stateOnly.SetConnectTimestamp(Moment()));
    // Tag 4, the peer address, was not set and is skipped: 3F is followed directly by 5D.
    ZyrTest::ExpectRoundTrip(stateOnly, FromHex("09 00 19 01 2E " + kMoment + " 2F 3E " + kUnspecified + " 3F 5D 06 " +
                                                kVmac + " 6D 10 " + kUuid));
}

TEST(BACnetSCDirectConnection, CarriesTheErrorOnlyInTheStatesWithErrors) {
    const std::string head = "09 00 19 03 2E " + kMoment + " 2F 3E " + kUnspecified + " 3F";
    const std::string peer = " 4E 0E 1C 7F 00 00 01 0F 1A BA C0 4F";
    const std::string errors = " 7E " + kError + " 7F 8B 00 68 69";
    const auto failed = ZyrTest::DecodedWhole<BACnetSCDirectConnection>(head + peer + errors);
    EXPECT_EQ(failed.GetPeerAddress().GetPort(), 47808);
    ZyrTest::ExpectRoundTrip(failed, FromHex(head + peer + errors));

    const std::string connected = "09 00 19 01 2E " + kMoment + " 2F 3E " + kUnspecified + " 3F";
    const auto dropped = ZyrTest::DecodedWhole<BACnetSCDirectConnection>(
        connected + errors,
        "Error: Non-conformant BACnetSCDirectConnection: error/error-details present with connectionState=[1] (cl. "
        "12.56.98: shall be absent) - dropped");
    EXPECT_EQ(ZyrTest::EncodeValue(dropped).hex, connected);

    // The address row has two octets where 1C announces four. The VMAC row has two of six.
    ZyrTest::ExpectDecodeRefusals<BACnetSCDirectConnection>({
        {head + " 4E 0E 1C 7F 00 4F", 4, "Failed to decode peerAddress"},
        {head + " 5D 06 A1 A2", 0, "Failed to decode peerVmac"},
        {"09 00 19 01 2E " + kMoment + " 2F", 0, "Failed to decode disconnectTimestamp"},
    });
}

TEST(BACnetSCConnectionState, NamesItsValues) {
    BACnetSCConnectionState state;
    ASSERT_TRUE(state.SetValue(2));
    EXPECT_EQ(state.GetValueText(), "disconnectedWithErrors");
    EXPECT_EQ(state.GetName(), "SCConnectionState");
    // The enumeration itself stores a value it cannot name, whereas the connection records refuse
    // anything above 3.
    ASSERT_TRUE(state.SetValue(7));
    EXPECT_EQ(state.GetValue(), 7u);
    EXPECT_EQ(state.GetValueText(), "Unknown Enumeration Value (7)");
}

}  // namespace
}  // namespace ZyrBACnetStack
