// The stack as a client over the hub function of its BACnet/SC port: the
// requests it sends to a peer, and each way an answer, or none, ends them.
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/DABTable.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/parameters/BACnetAtomicWriteFileRequest.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/sc/ScHubTestBed.h"
#include "tests/stack/support/FailNothrowAllocations.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrTest {
namespace {

using ZyrBACnetStack::BACnetClientPeer;

// What the host is told of the stack's requests, in order.
struct Told {
    std::string kind;  // "simple", "complex", "error", "reject", "abort", "timeout"
    std::uint8_t invokeId = 0;
    std::uint32_t detail = 0;  // service choice, error code, reject or abort reason
    bool server = false;
    Octets octets;  // of a Complex-ACK
    std::string connection;
};

struct Host {
    static inline std::vector<Told> told;

    static std::string Text(const std::uint8_t* octets, std::uint8_t length) {
        return std::string(reinterpret_cast<const char*>(octets), length);
    }
    static void SimpleAck(std::uint8_t id, std::uint32_t choice, const std::uint8_t* cs, std::uint8_t csLength,
                          std::uint32_t, std::uint16_t, const std::uint8_t*, std::uint8_t) {
        told.push_back({"simple", id, choice, false, {}, Text(cs, csLength)});
    }
    static void ComplexAck(std::uint8_t id, std::uint32_t choice, const std::uint8_t* ack, std::uint32_t length,
                           const std::uint8_t* cs, std::uint8_t csLength, std::uint32_t, std::uint16_t,
                           const std::uint8_t*, std::uint8_t) {
        told.push_back({"complex", id, choice, false, Octets(ack, ack + length), Text(cs, csLength)});
    }
    static void Error(std::uint8_t id, std::uint32_t, std::uint32_t, std::uint32_t code, const std::uint8_t* cs,
                      std::uint8_t csLength, std::uint32_t, std::uint16_t, const std::uint8_t*, std::uint8_t,
                      bool firstFailed, std::uint16_t type, std::uint32_t instance, std::uint32_t property) {
        // The first failed write, when named, as "type:instance:property".
        const std::string failed =
            firstFailed ? std::to_string(type) + ":" + std::to_string(instance) + ":" + std::to_string(property) : "";
        told.push_back({"error", id, code, false, Octets(failed.begin(), failed.end()), Text(cs, csLength)});
    }
    static void Reject(std::uint8_t id, std::uint32_t reason, const std::uint8_t* cs, std::uint8_t csLength,
                       std::uint32_t, std::uint16_t, const std::uint8_t*, std::uint8_t) {
        told.push_back({"reject", id, reason, false, {}, Text(cs, csLength)});
    }
    static void Abort(std::uint8_t id, bool server, std::uint8_t reason, const std::uint8_t* cs, std::uint8_t csLength,
                      std::uint32_t, std::uint16_t, const std::uint8_t*, std::uint8_t) {
        told.push_back({"abort", id, reason, server, {}, Text(cs, csLength)});
    }
    static void Timeout(std::uint8_t id, const std::uint8_t* cs, std::uint8_t csLength, std::uint32_t, std::uint16_t,
                        const std::uint8_t*, std::uint8_t) {
        told.push_back({"timeout", id, 0, false, {}, Text(cs, csLength)});
    }
};

// A Device 1 Object_Name ReadProperty-ACK body.
const Octets kReadAck = FromHex("0C 02 00 00 01 19 4D 3E 75 05 00 68 75 62 21 3F");

struct Client : ::testing::Test {
    ScHubTestBed bed;
    const std::string peerConnection = ScHubTestBed::Client(1);
    BACnetClientPeer peer{reinterpret_cast<const std::uint8_t*>(peerConnection.data()),
                          static_cast<std::uint8_t>(peerConnection.size()),
                          ScHubTestBed::kPort,
                          0,
                          nullptr,
                          0};

    void SetUp() override {
        bed.Connect(1);
        bed.Connect(2);
        Host::told.clear();
        auto& callbacks = *bed.stack.GetCallbacks();
        callbacks.CallbackReceivedSimpleAck = &Host::SimpleAck;
        callbacks.CallbackReceivedComplexAck = &Host::ComplexAck;
        callbacks.CallbackReceivedError = &Host::Error;
        callbacks.CallbackReceivedReject = &Host::Reject;
        callbacks.CallbackReceivedAbort = &Host::Abort;
        callbacks.CallbackConfirmedRequestTimeout = &Host::Timeout;
    }

    // Peer 1 as the sent-request table names it: its connection and VMAC.
    ZyrBACnetStack::BACnetStackNetworkKey PeerKey() const {
        const Octets vmac = FromHex(ScHubTestBed::PeerVmac(1));
        return ZyrBACnetStack::BACnetStackNetworkKey(peer.connectionString, peer.connectionStringLength, 2, 0,
                                                     vmac.data(), 6);
    }
    ZyrBACnetStack::BACnetStackSentConfirmedRequests& Sent() {
        return *bed.stack.GetDatabase()->GetSentConfirmedRequests();
    }
    void SetSegmentation(std::uint8_t supported, std::uint8_t window = 1, std::uint32_t maxSegments = 16) {
        ZyrBACnetStack::BACnetDBDevice::SegmentationSettings settings;
        settings.segmentationSupported = supported;
        settings.actualWindowSize = window;
        settings.proposedWindowSize = window;
        settings.maxSegmentsAccepted = maxSegments;
        bed.stack.GetDatabase()->GetMainDevice()->SetSegmentationSettings(settings);
    }

    // A ReadProperty of Device 1's Object_Name (77) to peer 1; its invoke id.
    std::uint8_t ReadObjectName() {
        const Octets record = FromHex("00 08 00 01 00 00 00 4D 00 00 00 00 00 00 00");
        std::uint8_t id = 0;
        ScFakeHost::sent.clear();
        EXPECT_TRUE(bed.stack.SendReadProperty(&id, 12, peer, 1, record.data(), 15));
        return id;
    }
    // The APDUs of the Encapsulated-NPDUs the hub sent to `connection`,
    // past a DNET when they have one.
    std::vector<Octets> ApdusTo(const std::string& connection) {
        std::vector<Octets> apdus;
        for (const Octets& frame : ScFakeHost::SentTo(connection)) {
            std::size_t offset = 4U + ((frame[1] & 0x08) != 0 ? 6U : 0U) + ((frame[1] & 0x04) != 0 ? 6U : 0U);
            const std::uint8_t control = frame[offset + 1];
            offset += 2;
            EXPECT_EQ(control & 0x88, 0) << "no network message, no SNET";
            if ((control & 0x20) != 0) {
                offset += 2U + 1U + frame[offset + 2] + 1U;
            }
            apdus.emplace_back(frame.begin() + static_cast<std::ptrdiff_t>(offset), frame.end());
        }
        return apdus;
    }
    // The confirmed requests among them (the Who-Is of the sweeps left out).
    std::vector<Octets> RequestsTo(const std::string& connection) {
        std::vector<Octets> requests = ApdusTo(connection);
        std::erase_if(requests, [](const Octets& apdu) { return apdu.empty() || (apdu[0] & 0xF0) != 0; });
        return requests;
    }
    // An APDU from peer `n` to the hub's device; what the hub sent back is
    // in ScFakeHost::sent.
    void FromPeer(const Octets& apdu, int n = 1) {
        Octets frame = FromHex("01 00 00 09 01 00");
        frame.insert(frame.end(), apdu.begin(), apdu.end());
        bed.Deliver(frame, ScHubTestBed::Client(n));
    }
    void Advance(std::uint64_t seconds) {
        for (std::uint64_t i = 0; i < seconds; ++i) {
            ++ScFakeHost::now;
            while (bed.stack.Tick()) {
            }
        }
    }
    static Octets With(const std::string& hexBefore, std::uint8_t id, const std::string& hexAfter) {
        return FromHex(hexBefore + " " + ScHubTestBed::Byte(id) + " " + hexAfter);
    }
};

// The request announces what this device takes (1476 octets, segmented
// answers of up to 16 segments); its Complex-ACK reaches the host once with
// the answer's octets, and the same answer again finds no request.
TEST_F(Client, AReadPropertyGoesToThePeerAndItsAnswerReachesTheHostOnce) {
    // An answer that carries an error inside (a ReadPropertyMultiple-ACK
    // with a property access error) is one answer as well, with no Error
    // besides.
    const struct {
        const char* what;
        std::uint32_t service;
        Octets ack;
    } cases[] = {
        {"ReadProperty-ACK", 12, kReadAck},
        {"ReadPropertyMultiple-ACK with an error inside", 14,
         FromHex("0C 02 00 00 01 1E 29 4D 4E 74 00 68 75 62 4F 29 1C 5E 91 02 91 20 5F 1F")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host::told.clear();
        const std::uint8_t id = ReadObjectName();
        ASSERT_EQ(ApdusTo(peerConnection), std::vector<Octets>{With("02 45", id, "0C 0C 02 00 00 01 19 4D")});
        EXPECT_TRUE(Sent().IsRequestPending(id, PeerKey()));

        Octets answer = With("30", id, ScHubTestBed::Byte(static_cast<std::uint8_t>(c.service)));
        answer.insert(answer.end(), c.ack.begin(), c.ack.end());
        FromPeer(answer);
        FromPeer(answer);
        ASSERT_EQ(Host::told.size(), 1u);
        EXPECT_EQ(Host::told[0].kind, "complex");
        EXPECT_EQ(Host::told[0].invokeId, id);
        EXPECT_EQ(Host::told[0].detail, c.service);
        EXPECT_EQ(Host::told[0].octets, c.ack);
        EXPECT_EQ(Host::told[0].connection, peerConnection);
        EXPECT_EQ(Sent().GetRequestCount(), 0u);
    }
}

TEST_F(Client, WhatADeviceOfOtherSegmentationAnnounces) {
    const struct {
        std::uint8_t segmentation;
        std::string header;
    } cases[] = {
        {ZyrBACnetStack::BACnetSegmentation::kSegmentedBoth, "02 45"},
        {ZyrBACnetStack::BACnetSegmentation::kSegmentedReceive, "02 45"},
        {ZyrBACnetStack::BACnetSegmentation::kSegmentedTransmit, "00 05"},
        {ZyrBACnetStack::BACnetSegmentation::kNoSegmentation, "00 05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        SetSegmentation(c.segmentation);
        const std::uint8_t id = ReadObjectName();
        EXPECT_EQ(ApdusTo(peerConnection), std::vector<Octets>{With(c.header, id, "0C 0C 02 00 00 01 19 4D")});
    }
}

// The answer in segments of a window of two: the first segment and every
// second one are acknowledged, a segment out of order is answered with a
// negative Segment-ACK, and only the whole answer reaches the host.
TEST_F(Client, ASegmentedAnswerIsReassembledWindowByWindow) {
    SetSegmentation(ZyrBACnetStack::BACnetSegmentation::kSegmentedBoth, 2);
    const std::uint8_t id = ReadObjectName();
    const auto segment = [&](std::uint8_t sequence, bool more, std::size_t from, std::size_t to) {
        Octets apdu = With(more ? "3C" : "38", id, ScHubTestBed::Byte(sequence) + " 04 0C");
        apdu.insert(apdu.end(), kReadAck.begin() + static_cast<std::ptrdiff_t>(from),
                    kReadAck.begin() + static_cast<std::ptrdiff_t>(to));
        ScFakeHost::sent.clear();
        FromPeer(apdu);
        return ApdusTo(peerConnection);
    };
    EXPECT_EQ(segment(0, true, 0, 3), std::vector<Octets>{With("40", id, "00 02")});
    EXPECT_EQ(segment(1, true, 3, 6), std::vector<Octets>{});
    EXPECT_EQ(segment(2, true, 6, 9), std::vector<Octets>{With("40", id, "02 02")});
    EXPECT_EQ(segment(4, true, 12, 14), std::vector<Octets>{With("42", id, "02 02")}) << "3 is missing";
    EXPECT_EQ(segment(3, true, 9, 12), std::vector<Octets>{});
    EXPECT_TRUE(Host::told.empty());
    EXPECT_EQ(segment(4, false, 12, 16), std::vector<Octets>{With("40", id, "04 02")});
    ASSERT_EQ(Host::told.size(), 1u);
    EXPECT_EQ(Host::told[0].kind, "complex");
    EXPECT_EQ(Host::told[0].octets, kReadAck);
    EXPECT_EQ(Sent().GetRequestCount(), 0u);
    EXPECT_EQ(bed.stack.GetDatabase()->GetReceivedSegmentedResponses().GetResponseCount(), 0u);
}

// Memory that runs out at any step of receiving a segmented answer leaves
// the request waiting for it or ends it, told once; nothing is lost.
// A segment of the answer that came addressed to every network (DNET
// X'FFFF') is acknowledged to its server alone: the Segment-ACK leaves on
// the server's own connection, from the hub's VMAC, with no DNET.
TEST_F(Client, ASegmentOfAnAnswerToEveryNetworkIsAcknowledgedToItsServerAlone) {
    SetSegmentation(ZyrBACnetStack::BACnetSegmentation::kSegmentedBoth, 1);
    const std::uint8_t id = ReadObjectName();
    ScFakeHost::sent.clear();
    Octets frame = FromHex("01 00 00 09 01 20 FF FF 00 FF");
    const Octets segment = With("3C", id, "00 01 0C");
    frame.insert(frame.end(), segment.begin(), segment.end());
    frame.insert(frame.end(), kReadAck.begin(), kReadAck.begin() + 4);
    bed.Deliver(frame, peerConnection);
    const std::vector<Octets> sent = ScFakeHost::SentTo(peerConnection);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), Hex(With(std::string("01 08 00 09 ") + ScHubTestBed::kHubVmac + " 01 00 40", id, "00 01")));
}

TEST_F(Client, ASegmentedAnswerWithMemoryRunningOutEndsItsRequestOnceOrNotAtAll) {
    for (std::size_t succeed = 0; succeed < 60; ++succeed) {
        SCOPED_TRACE(succeed);
        Host::told.clear();
        Sent().Clear();
        bed.stack.GetDatabase()->GetReceivedSegmentedResponses().Reset();
        const std::uint8_t id = ReadObjectName();
        {
            StackLogCapture log;
            FailNothrowAllocations failing(succeed);
            for (std::uint8_t sequence = 0; sequence < 3; ++sequence) {
                Octets apdu = With(sequence < 2 ? "3C" : "38", id, ScHubTestBed::Byte(sequence) + " 01 0C");
                apdu.insert(apdu.end(), kReadAck.begin() + sequence * 5,
                            sequence < 2 ? kReadAck.begin() + sequence * 5 + 5 : kReadAck.end());
                FromPeer(apdu);
            }
        }
        ASSERT_LE(Host::told.size(), 1u);
        EXPECT_EQ(Host::told.size() == 1, Sent().GetRequestCount() == 0);
        if (!Host::told.empty() && Host::told[0].kind == "complex") {
            EXPECT_EQ(Host::told[0].octets, kReadAck);
        }
    }
}

// A reassembly the client cannot take ends the request with its Abort
// (server bit clear) to the server, and the host hears of it once; so does
// a segment proposing a window out of 1 to 127 (window-size-out-of-range,
// as the server side answers one).
TEST_F(Client, ASegmentedAnswerItCannotTakeIsAbortedOnce) {
    constexpr auto kBoth = ZyrBACnetStack::BACnetSegmentation::kSegmentedBoth;
    const struct {
        std::string what;
        std::uint8_t segmentation;
        std::uint32_t maxSegments;
        std::uint8_t reason;
        std::vector<std::uint8_t> sequence;
        std::string window = "01";
    } cases[] = {
        {"no segmented reception", ZyrBACnetStack::BACnetSegmentation::kSegmentedTransmit, 16, 2, {0}},
        {"more segments than accepted", kBoth, 2, 1, {0, 1, 2}},
        {"a later segment first", kBoth, 16, 2, {1}},
        {"a window of 0", kBoth, 16, 7, {0}, "00"},
        {"a window of 128", kBoth, 16, 7, {0}, "80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host::told.clear();
        SetSegmentation(c.segmentation, 1, c.maxSegments);
        const std::uint8_t id = ReadObjectName();
        StackLogCapture log;
        for (const std::uint8_t sequence : c.sequence) {
            ScFakeHost::sent.clear();
            FromPeer(With("3C", id, ScHubTestBed::Byte(sequence) + " " + c.window + " 0C 0C 02 00"));
        }
        EXPECT_EQ(ApdusTo(peerConnection), std::vector<Octets>{With("70", id, ScHubTestBed::Byte(c.reason))});
        ASSERT_EQ(Host::told.size(), 1u);
        EXPECT_EQ(Host::told[0].kind, "abort");
        EXPECT_FALSE(Host::told[0].server);
        EXPECT_EQ(Host::told[0].detail, c.reason);
        EXPECT_EQ(Sent().GetRequestCount(), 0u);
    }
}

// Error, Reject and a server's Abort end their request and are told once;
// the same PDU from another peer, or a client's Abort of the responding
// side with the same invoke id, leaves the request alone.
TEST_F(Client, ErrorsRejectsAndAbortsEndOnlyTheirOwnRequest) {
    const struct {
        std::string kind;
        std::string pdu;  // before and after the invoke id
        std::string rest;
        std::uint32_t detail;
        bool server;
    } cases[] = {
        {"error", "50", "0C 91 02 91 20", 32, false},
        {"error", "50", "10 0E 91 02 91 20 0F 1E 0C 00 80 00 01 19 55 1F", 32, false},
        {"reject", "60", "09", 9, false},
        {"abort", "71", "05", 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Host::told.clear();
        const std::uint8_t id = ReadObjectName();
        FromPeer(With(c.pdu, id, c.rest), 2);
        FromPeer(With("70", id, "05"));
        EXPECT_TRUE(Host::told.empty());
        ASSERT_EQ(Sent().GetRequestCount(), 1u);
        FromPeer(With(c.pdu, id, c.rest));
        FromPeer(With(c.pdu, id, c.rest));
        ASSERT_EQ(Host::told.size(), 1u);
        EXPECT_EQ(Host::told[0].kind, c.kind);
        EXPECT_EQ(Host::told[0].invokeId, id);
        EXPECT_EQ(Host::told[0].detail, c.detail);
        EXPECT_EQ(Host::told[0].server, c.server);
        const std::string failed(Host::told[0].octets.begin(), Host::told[0].octets.end());
        EXPECT_EQ(failed, c.rest.starts_with("10") ? "2:1:85" : "")
            << "the first failed write of a WritePropertyMultiple";
        EXPECT_EQ(Sent().GetRequestCount(), 0u);
    }
}

// Unanswered, the request times out after APDU_Timeout (10 s, no retries):
// the host is told once; a late answer is dropped with one line, and the
// invoke id is not handed to the peer again until it has rested for
// APDU_Timeout.
TEST_F(Client, ATimedOutRequestsLateAnswerIsDroppedAndItsInvokeIdRests) {
    const std::uint8_t timedOut = ReadObjectName();
    Advance(9);
    EXPECT_TRUE(Host::told.empty());
    Advance(1);
    ASSERT_EQ(Host::told.size(), 1u);
    EXPECT_EQ(Host::told[0].kind, "timeout");
    EXPECT_EQ(Host::told[0].invokeId, timedOut);
    {
        StackLogCapture log;
        FromPeer(With("30", timedOut, "0C " + Hex(kReadAck)));
        EXPECT_TRUE(log.Contains("Dropped a late answer to invoke id " + std::to_string(timedOut)));
    }
    EXPECT_EQ(Host::told.size(), 1u);
    // A round of every other invoke id, each answered: the rested one is not
    // handed out.
    for (int i = 0; i < 255; ++i) {
        const std::uint8_t id = ReadObjectName();
        EXPECT_NE(id, timedOut);
        EXPECT_TRUE(Sent().RemoveRequest(id, PeerKey()));
    }
    // Its rest is over once APDU_Timeout has passed.
    ScFakeHost::now += 10;
    EXPECT_EQ(ReadObjectName(), timedOut);
}

// A request too long for one APDU goes in segments to a destination that
// takes them: the first one alone, then as many as the server's window
// grants for each Segment-ACK, then the wait for the answer; to one that
// does not, it is not sent and the host hears of an Abort apdu-too-long.
TEST_F(Client, ALongRequestGoesInTheWindowsTheServerGrants) {
    const auto write = [&](bool destinationAcceptsSegments, std::uint8_t* id) {
        ScFakeHost::sent.clear();
        const Octets data(8000, 0x5A);
        auto* request = new ZyrBACnetStack::BACnetAtomicWriteFileRequest(1, 0, data.data(), 8000);
        ZyrBACnetStack::BACnetConfirmedServiceRequest* handed = request;
        const bool sent = bed.stack.SendConfirmedRequest(id, &handed, peer, destinationAcceptsSegments, 0);
        delete handed;
        return sent;
    };
    std::uint8_t id = 0;
    {
        StackLogCapture log;
        EXPECT_FALSE(write(false, &id));
        EXPECT_TRUE(log.Contains("cannot send"));
    }
    EXPECT_TRUE(ScFakeHost::sent.empty());
    ASSERT_EQ(Host::told.size(), 1u);
    EXPECT_EQ(Host::told[0].kind, "abort");
    EXPECT_EQ(Host::told[0].detail, 11u);
    Host::told.clear();

    ASSERT_TRUE(write(true, &id));
    // The header of each segment: SEG, MOR and SA, the codes, the invoke id,
    // the sequence number and the proposed window.
    const auto headers = [&] {
        std::vector<std::string> seen;
        for (const Octets& apdu : ApdusTo(peerConnection)) {
            seen.push_back(Hex(Octets(apdu.begin(), apdu.begin() + 5)));
        }
        ScFakeHost::sent.clear();
        return seen;
    };
    const std::string invoke = ScHubTestBed::Byte(id);
    EXPECT_EQ(headers(), std::vector<std::string>{"0E 45 " + invoke + " 00 01"});
    FromPeer(With("41", id, "00 03"));
    EXPECT_EQ(headers(), (std::vector<std::string>{"0E 45 " + invoke + " 01 01", "0E 45 " + invoke + " 02 01",
                                                   "0E 45 " + invoke + " 03 01"}));
    FromPeer(With("41", id, "00 03"));
    EXPECT_EQ(headers(), std::vector<std::string>{}) << "a duplicate acknowledgement only restarts the timer";
    FromPeer(With("41", id, "03 03"));
    EXPECT_EQ(headers(), (std::vector<std::string>{"0E 45 " + invoke + " 04 01", "0A 45 " + invoke + " 05 01"}));
    FromPeer(With("41", id, "05 03"));
    EXPECT_EQ(headers(), std::vector<std::string>{});
    ASSERT_NE(Sent().GetRequest(id, PeerKey()), nullptr);
    EXPECT_FALSE(Sent().GetRequest(id, PeerKey())->segmentedMode) << "it waits for the answer";
    FromPeer(With("20", id, "07"));
    ASSERT_EQ(Host::told.size(), 1u);
    EXPECT_EQ(Host::told[0].kind, "simple");
    EXPECT_EQ(Host::told[0].detail, 7u);
    EXPECT_EQ(Sent().GetRequestCount(), 0u);
}

// An answer while the request is still going out in segments is not one
// the request can take: the server gets an Abort and the host hears of it.
TEST_F(Client, AnAnswerBeforeTheLastSegmentIsAbortedOnce) {
    auto* request = new ZyrBACnetStack::BACnetAtomicWriteFileRequest(1, 0, Octets(4000, 1).data(), 4000);
    ZyrBACnetStack::BACnetConfirmedServiceRequest* handed = request;
    std::uint8_t id = 0;
    ASSERT_TRUE(bed.stack.SendConfirmedRequest(&id, &handed, peer, true, 0));
    ScFakeHost::sent.clear();
    FromPeer(With("20", id, "07"));
    EXPECT_EQ(ApdusTo(peerConnection), std::vector<Octets>{With("70", id, "02")});
    ASSERT_EQ(Host::told.size(), 1u);
    EXPECT_EQ(Host::told[0].kind, "abort");
    EXPECT_EQ(Host::told[0].detail, 2u);
    EXPECT_EQ(Sent().GetRequestCount(), 0u);
}

// An entry that waits for device 10 is bound by its I-Am; the sweeps of the
// tick ask the new entries at once (the unbound ones only once an I-Am has
// taught a route for broadcasts), then once an interval: the bound device
// directly, the unbound one in a ranged broadcast. Device_Address_Binding
// shows the bound entry.
TEST_F(Client, AnIAmBindsAWaitingEntryThatTheSweepsAskAndDeviceAddressBindingShows) {
    ZyrBACnetStack::DABTable& table = bed.stack.GetDatabase()->GetMainDevice()->GetAddressBindingTable();
    table.SetWhoIsSchedule(60, 10, 3);
    ASSERT_TRUE(bed.stack.SetServiceEnabled(1, 26, true)) << "I-Am";
    ASSERT_TRUE(table.Acquire(10));
    ASSERT_TRUE(table.Acquire(20));
    ScFakeHost::sent.clear();
    Advance(1);
    EXPECT_TRUE(ScFakeHost::sent.empty()) << "no route for a broadcast yet";
    FromPeer(FromHex("10 00 C4 02 00 00 0A 22 05 C4 91 00 21 07"), 2);
    ASSERT_TRUE(table.Lookup(10, nullptr, nullptr, nullptr, nullptr, nullptr));
    ScFakeHost::sent.clear();
    Advance(59);
    EXPECT_TRUE(ScFakeHost::sent.empty());
    Advance(1);
    EXPECT_EQ(ApdusTo(ScHubTestBed::Client(2)),
              (std::vector<Octets>{FromHex("10 08 09 0A 19 0A"), FromHex("10 08 09 14 19 14")}));
    EXPECT_EQ(ApdusTo(peerConnection), std::vector<Octets>{FromHex("10 08 09 14 19 14")});

    ScFakeHost::sent.clear();
    FromPeer(FromHex("00 05 01 0C 0C 02 00 00 01 19 1E"));
    EXPECT_EQ(ApdusTo(peerConnection),
              std::vector<Octets>{FromHex("30 01 0C 0C 02 00 00 01 19 1E 3E C4 02 00 00 0A 21 00 65 06 " +
                                          ScHubTestBed::PeerVmac(2) + " 3F")});
}

// A write to device 10, which its address binding table waits for, is kept
// until the device's I-Am binds it and then sent to where the I-Am came
// from, unchanged; without keeping it is dropped. The number is sent in the
// datatype it was given in; a number a datatype cannot hold is refused.
TEST_F(Client, AnExternalWriteWaitsForItsDeviceToBind) {
    using ZyrBACnetStack::BACnetBusinessLogic;
    ZyrBACnetStack::BACnetDBDevice& device = *bed.stack.GetDatabase()->GetMainDevice();
    ZyrBACnetStack::DABTable& table = device.GetAddressBindingTable();
    ASSERT_TRUE(bed.stack.SetServiceEnabled(1, 26, true)) << "I-Am";
    ASSERT_TRUE(table.Acquire(10));
    ASSERT_TRUE(table.Acquire(11));
    // Present_Value (85) of Analog Value 1 at priority 8.
    constexpr std::uint32_t kAnalogValue1 = (2U << 22) | 1U;
    const auto write = [&](std::uint32_t target, std::uint8_t datatype, double value, bool keep) {
        return BACnetBusinessLogic::SendExternalWriteProperty(&bed.stack, &device, target, kAnalogValue1, 85, false, 0,
                                                              8, datatype, value, keep);
    };
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(write(10, 4, 21.5, true));
    EXPECT_FALSE(write(11, 4, 21.5, false));
    EXPECT_FALSE(write(12, 4, 21.5, true)) << "no entry waits for device 12";
    EXPECT_TRUE(table.HasPendingWrites(10));
    EXPECT_FALSE(table.HasPendingWrites(11));
    EXPECT_FALSE(table.HasPendingWrites(12));
    EXPECT_TRUE(log.Contains("device instance=[10] not resolved in DAB - the write is kept until it binds"));
    EXPECT_TRUE(log.Contains("device instance=[11] not resolved in DAB - skipping the external write"));

    ScFakeHost::sent.clear();
    FromPeer(FromHex("10 00 C4 02 00 00 0A 22 05 C4 91 00 21 07"), 2);
    const std::vector<Octets> sent = RequestsTo(ScHubTestBed::Client(2));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(Octets(sent[0].begin() + 3, sent[0].end())), "0F 0C 00 80 00 01 19 55 3E 44 41 AC 00 00 3F 49 08");
    EXPECT_FALSE(table.HasPendingWrites(10));
    EXPECT_EQ(Sent().GetRequestCount(), 1u) << "tracked as the stack's own request";

    const struct {
        std::uint8_t datatype;
        double value;
        const char* encoded;  // the value between the tags, or null for a refusal
    } values[] = {
        {0, 5.0, "00"},
        {1, 0.5, "11"},
        {2, 3.9, "21 03"},
        {3, -2.5, "31 FE"},
        {4, 1.5, "44 3F C0 00 00"},
        {5, 1.5, "55 08 3F F8 00 00 00 00 00 00"},
        {9, 2.0, "91 02"},
        {2, -1.0, nullptr},
        {9, -1.0, nullptr},
        {2, 4294967296.0, nullptr},
        {3, 2147483648.0, nullptr},
        {4, 1e39, nullptr},
        {7, 1.0, nullptr},
    };
    ZyrTest::StackLogCapture refusals;
    for (const auto& c : values) {
        SCOPED_TRACE(testing::Message() << unsigned{c.datatype} << " " << c.value);
        ScFakeHost::sent.clear();
        EXPECT_EQ(write(10, c.datatype, c.value, true), c.encoded != nullptr);
        const std::vector<Octets> apdus = RequestsTo(ScHubTestBed::Client(2));
        if (c.encoded == nullptr) {
            EXPECT_TRUE(apdus.empty());
            continue;
        }
        ASSERT_EQ(apdus.size(), 1u);
        EXPECT_EQ(Hex(Octets(apdus[0].begin() + 3, apdus[0].end())),
                  std::string("0F 0C 00 80 00 01 19 55 3E ") + c.encoded + " 3F 49 08");
    }
    EXPECT_TRUE(refusals.Contains("SendExternalWriteProperty: unsupported datatype=[2] or negative-unsigned value"));
    EXPECT_FALSE(table.HasPendingWrites(10));
}

// A Schedule's or Timer's reference to another device becomes an external
// write of the value's number; a value that is not a number is not sent.
TEST_F(Client, APropertyReferenceToAnotherDeviceIsWrittenThere) {
    ZyrBACnetStack::BACnetDBDevice& device = *bed.stack.GetDatabase()->GetMainDevice();
    ASSERT_TRUE(bed.stack.SetServiceEnabled(1, 26, true)) << "I-Am";
    ASSERT_TRUE(device.GetAddressBindingTable().Acquire(10));
    FromPeer(FromHex("10 00 C4 02 00 00 0A 22 05 C4 91 00 21 07"), 2);
    using Reference = ZyrBACnetStack::BACnetDBDevice::PropertyReference;
    const Reference remote{10, 2, 1, 85, false, 0};
    const ZyrBACnetStack::BACnetPrimitiveUINT seven(7);
    ScFakeHost::sent.clear();
    EXPECT_TRUE(device.WriteValueToPropertyReferences({remote}, &seven, 8, bed.stack.GetCallbacks()));
    const std::vector<Octets> sent = RequestsTo(ScHubTestBed::Client(2));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(Octets(sent[0].begin() + 3, sent[0].end())), "0F 0C 00 80 00 01 19 55 3E 21 07 3F 49 08");

    ZyrTest::StackLogCapture log;
    ScFakeHost::sent.clear();
    const ZyrBACnetStack::BACnetPrimitiveCharSTRING text("on");
    EXPECT_FALSE(device.WriteValueToPropertyReferences({remote}, &text, 8, bed.stack.GetCallbacks()));
    EXPECT_TRUE(RequestsTo(ScHubTestBed::Client(2)).empty());
    EXPECT_TRUE(log.Contains("datatype=[7] cannot be marshalled to an external/remote target"));
}

}  // namespace
}  // namespace ZyrTest
