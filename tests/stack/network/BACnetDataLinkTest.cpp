/*
 * Feeds encoded requests to a BACnet device's data link and compares what comes back, octet for
 * octet, with fixed hex text. The tests enter at three depths: whole messages through Receive with
 * the answers read from Host::Take, decode errors handed straight to HandleProcessingErrors, and
 * single calls to ProcessAPDU and ProcessOutgoingPacket. The clock Host::now decides when a
 * communication ban ends, so the order of the steps around it matters. StackLogCapture supplies
 * the log text that tells one refusal from another where both only return false.
 */
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/network/BACnetDataLink.h"

#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;
using ZyrTest::StackLogCapture;

// An unsegmented confirmed request whose second octet, 05, carries max-APDU code 5, followed by
// invoke id 07 and service 0C. The parameters name Device 1 (02 00 00 01) and property 4D, which
// is 77, Object_Name. The invoke id 07 must come back in the answers below.
const std::string kReadProperty = "00 05 07 0C 0C 02 00 00 01 19 4D";
const std::string kReject = kNpdu + "60 07 09";
// The answer to kReadProperty: the Object_Name of Device 1, which the host
// does not give: the device's default name.
const std::string kObjectNameAck = kNpdu + "30 07 0C 0C 02 00 00 01 19 4D 3E " +
                                   "75 16 00 42 72 65 6E 76 69 6B 20 42 41 43 6E 65 74 20 44 65 76 69 63 65 3F";

// The APDU a packet holds, encoded.
std::string ApduOf(const BACnetPacket& packet) {
    // Without an APDU the result is the empty string, so a row with an empty answer also proves
    // that the response packet was left unfilled.
    std::uint8_t octets[64];
    if (packet.GetAPDU() == nullptr) {
        return "";
    }
    return ZyrTest::Hex(octets, packet.GetAPDU()->Encode(octets, sizeof octets, nullptr));
}

// Adds nothing to the shared bed; it gives these tests a suite of their own and access to link_
// and callbacks_.
class DataLinkTest : public ResponderTestBed {};

TEST_F(DataLinkTest, DeviceCommunicationControlLetsThroughOnlyItsOwnServices) {
    // The second argument is an end time on the Host::now clock. The rows run before that time is
    // reached, so the ban holds through the whole loop.
    ASSERT_TRUE(Device()->SetDeviceCommunicationControl(BACnetEnableDisable::kDisable, 1100));
    // The two that pass are answered by their processors: this host has
    // neither of their callbacks.
    struct Case {
        const char* what;
        std::string apdu;
        // One entry per packet sent, NPDU included; an empty list means the device stayed silent.
        Strings answer;
    } cases[] = {
        {"ReadProperty", kReadProperty, {}},
        {"Who-Is", "10 08", {}},
        {"DeviceCommunicationControl", "00 05 07 11 19 00", {"01 00 50 07 11 91 04 91 1A"}},
        {"ReinitializeDevice", "00 05 07 14 09 00", {"01 00 71 07 00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StackLogCapture log;
        Receive(c.apdu);
        // Take has to hand over the sent packets and forget them: the last row expects its Abort
        // alone, without the Error sent in the row before.
        EXPECT_EQ(Host::Take(), c.answer);
    }
    // The DeviceCommunicationControl row asked for enable (19 00) but was answered with an Error,
    // so it must not have lifted the ban.
    EXPECT_TRUE(Device()->IsDeviceCommunicationDisabled());
    // At its end time the next message enables communication first.
    Host::now = 1100;
    Receive(kReadProperty);
    EXPECT_EQ(Host::Take(), Strings{kObjectNameAck});
    EXPECT_FALSE(Device()->IsDeviceCommunicationDisabled());
}

TEST_F(DataLinkTest, MalformedRequestsAreAnsweredFromTheErrorContainer) {
    struct Case {
        const char* what;
        std::string apdu;
        bool broadcast;
        std::string answer;  // empty: none
        // Null where the row makes no demand on the log.
        const char* log;
    } cases[] = {
        {"an unrecognized service", "00 05 07 23", false, "60 07 09", nullptr},
        {"a segment proposing window 0", "08 75 07 00 00 0C", false, "71 07 07", nullptr},
        {"an unrecognized service received as a broadcast", "00 05 07 23", true, "",
         "FYI: Not answering a malformed confirmed request that was received as a broadcast"},
        {"a malformed Reject", "60 07 09 05", false, "",
         "FYI: Not answering a malformed incoming PDU that is not a confirmed request, pduType=[6]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetPacket incoming;
        incoming.SetAPDUFactory(&BACnetAPDUFactory);
        BACnetStackErrorContainer error;
        const Octets octets = FromHex(kNpdu + c.apdu);
        {
            StackLogCapture decodeLog;
            // Decode has to fail here, returning 0, because the container it fills is the input of
            // the call under test. The inner scope ends this capture first, so the log checked
            // further down holds only what HandleProcessingErrors writes.
            ASSERT_EQ(incoming.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), 0);
        }
        BACnetNetworkParameters record = PeerRecord();
        // The broadcast mark lives in the record and not in the octets: the same 00 05 07 23 gets
        // the Reject 60 07 09 when sent to this device alone and silence when broadcast.
        record.SetBroadcast(c.broadcast);
        BACnetPacket response;
        StackLogCapture log;
        // The return value tells the caller whether the response packet holds something to send,
        // so it must be true exactly where the row has an answer.
        EXPECT_EQ(link_.HandleProcessingErrors(&error, &record, &incoming, &response), !c.answer.empty());
        EXPECT_EQ(ApduOf(response), c.answer);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }

    // An abort recorded for a request is a server Abort; an error other than
    // an unknown network-layer message is no processing error to answer.
    const auto request = PacketWithApdu(kReadProperty);
    BACnetNetworkParameters record = PeerRecord();
    BACnetStackErrorContainer abort;
    abort.SetAbort(BACnetAbortReasonCode::kOther);
    // The invoke id and the reason reappear in the answer: 71 is an Abort with the server bit set,
    // 07 the invoke id, 00 the reason kOther.
    abort.SetInvokeId(7);
    BACnetPacket response;
    EXPECT_TRUE(link_.HandleProcessingErrors(&abort, &record, request.get(), &response));
    EXPECT_EQ(ApduOf(response), "71 07 00");
    BACnetStackErrorContainer unhandled;
    unhandled.SetError(BACnetErrorClass::kObject, BACnetErrorCode::kUnknownObject);
    StackLogCapture log;
    // The response still holds the Abort made above, so only the return value and the log count
    // here.
    EXPECT_FALSE(link_.HandleProcessingErrors(&unhandled, &record, request.get(), &response));
    // Assigning an empty container clears the same object in place. This has to follow the call
    // before it, which needs the error that is wiped here.
    EXPECT_FALSE(link_.HandleProcessingErrors(&(unhandled = {}), &record, request.get(), &response));
    const std::string& text = log.Text();
    EXPECT_TRUE(
        ZyrTest::Contains(text, "Error container is set to error, error=[31], but it is not a handled error type"));
    EXPECT_TRUE(ZyrTest::Contains(text, "Error container is not set"));
}

TEST_F(DataLinkTest, WhatTheEntryRefuses) {
    // The second argument replaces the NPDU: control octet 80 marks a network-layer message, here
    // type 12, so the packet is well formed and yet has no APDU.
    const auto networkMessage = PacketWithApdu("", "01 80 12");
    BACnetNetworkParameters record = PeerRecord();
    BACnetPacket response;
    StackLogCapture log;
    EXPECT_FALSE(link_.ProcessAPDU(networkMessage.get(), &record, &response));
    EXPECT_FALSE(link_.ProcessAPDU(nullptr, &record, &response));
    EXPECT_TRUE(log.Contains("Incoming packet carries no APDU; nothing for the application layer to process"));
    EXPECT_TRUE(log.Contains("IncomingPacket is NULL"));
    // A refusal must also leave nothing queued for the host.
    EXPECT_TRUE(Host::Take().empty());
}

TEST_F(DataLinkTest, ARequesterWithAReservedMaxApduCodeIsAnsweredWithinFiftyOctets) {
    struct Case {
        std::uint8_t code;
        std::uint16_t octets;
    } cases[] = {{0, 50}, {1, 128}, {2, 206}, {3, 480}, {4, 1024}, {5, 1476}, {6, 50}, {15, 50}};
    // Three paths must agree on the limit for one code: the plain lookup, the business logic for
    // an IPv4 link, and the limit stamped on an outgoing packet. Code 5 gives 1476 in all three,
    // while the reserved codes 6 and 15 fall back to 50, the smallest size.
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.code});
        EXPECT_EQ(BACnetDataLink::PeerMaxApduLength(c.code), c.octets);
        EXPECT_EQ(BACnetBusinessLogic::GetMaxAPDULength(Device(), &callbacks_, BACnetStackNetworkType::kIPv4, c.code),
                  c.octets);
        BACnetNetworkParameters record = PeerRecord();
        record.SetMaxApduLengthAccepted(c.code);
        const auto answer = PacketWithApdu("60 07 09");
        // The short Reject only serves as a carrier. Its size limit is derived from the code in
        // the peer's record, so that code must be set before the call.
        ASSERT_TRUE(link_.ProcessOutgoingPacket(Device(), &record, answer.get()));
        EXPECT_EQ(answer->GetMaxApduLength(), c.octets);
    }
    // MS/TP carries at most 480 octets, whatever the requester takes.
    EXPECT_EQ(BACnetBusinessLogic::GetMaxAPDULength(Device(), &callbacks_, BACnetStackNetworkType::kMSTP, 5), 480u);
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
