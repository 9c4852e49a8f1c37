// Direct connect through the stack's interface, hosted by a fake host: the
// accepting side's admission, the initiating link's handshake and its
// reconnect delay, and the direct-connect URIs a hub resolves.
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/sc/BACnetSCDirectConnectManager.h"
#include "stack/sc/BACnetSCWebsocket.h"
#include "tests/stack/sc/ScHubTestBed.h"
#include "tests/support/BvlcScTestMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Host = ZyrTest::ScFakeHost;
using Link = BACnetSCWebsocket;
using Manager = BACnetSCDirectConnectManager;
using ZyrTest::FromHex;
using ZyrTest::Octets;
namespace Bvlc = ZyrTest::BvlcSc;

const std::string kDirectAccept = "wss://dc.example:4443";
const std::string kHub = "wss://hub.example:4443";
const std::string kPeer = "wss://peer.example:4443/dc";
const Bvlc::Vmac kRemoteHubVmac = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
const Bvlc::Uuid kRemoteHubUuid = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7,
                                   0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF};

// n is the last octet, so PeerVmac(7) is 02 00 00 00 00 07.
Bvlc::Vmac PeerVmac(std::uint8_t n) {
    return {0x02, 0, 0, 0, 0, n};
}
// Equal n gives an equal UUID, which is how a test presents the same device twice.
Bvlc::Uuid PeerUuid(std::uint8_t n) {
    Bvlc::Uuid uuid{};
    uuid.fill(0x10);
    uuid[15] = n;
    return uuid;
}
// Connections accepted under the one accept URI are told apart by this suffix.
std::string Client(int n) {
    return kDirectAccept + "|client=" + std::to_string(n);
}
// The pointer refers into the string and carries no length, so callers pass size() beside it and
// keep the string alive during the call.
const std::uint8_t* Text(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// The functions of the frames sent to a connection since the last clear.
std::vector<std::uint8_t> FunctionsSentTo(const std::string& connection) {
    std::vector<std::uint8_t> functions;
    for (const Octets& frame : Host::SentTo(connection)) {
        // The function code is the first octet of a frame; at() throws if a frame is empty.
        functions.push_back(frame.at(0));
    }
    return functions;
}

// How often the host was asked to dial a URI since the last clear.
std::size_t DialsOf(const std::string& uri) {
    return static_cast<std::size_t>(std::count(Host::dialled.begin(), Host::dialled.end(), uri));
}

// The last frame sent to a connection, read back.
std::optional<Bvlc::Parsed> LastSentTo(const std::string& connection) {
    const std::vector<Octets> frames = Host::SentTo(connection);
    // Checked before back(), which is undefined on an empty vector. Tests therefore assert the
    // result before using it.
    return frames.empty() ? std::nullopt : Bvlc::Parse(frames.back());
}

// A stack whose Network Port 2 has direct connect on (initiate and accept,
// the accept URI kDirectAccept) and a hub connector towards kHub.
class DirectBed : public ZyrTest::ScHubTestBed {
public:
    DirectBed() : ScHubTestBed(0) {
        EXPECT_TRUE(stack.AddBACnetSCAcceptUri(1, kPort, 1, Text(kDirectAccept),
                                               static_cast<std::uint32_t>(kDirectAccept.size())));
        const Bvlc::Vmac vmac = {0x02, 0, 0, 0, 0, 0x55};
        EXPECT_TRUE(stack.SetBACnetSCHubConnector(1, kPort, vmac.data(), 6, Text(kHub),
                                                  static_cast<std::uint16_t>(kHub.size()), nullptr, 0));
        EXPECT_TRUE(Link().SetDirectConnectConfig(true, true));
        // One pass with the full configuration, after which the records are cleared so that a test
        // counts only what it causes itself.
        Tick(1000);
        Host::Clear();
    }

    void Tick(std::uint64_t at) {
        // The clock moves only here, so a delay elapses exactly when a test says so.
        Host::now = at;
        stack.Tick();
    }
    void Report(const std::string& uri, std::uint8_t status) {
        stack.SetBACnetSCWebSocketStatus(Text(uri), static_cast<std::uint16_t>(uri.size()), status, 0);
    }
    // One frame from a connection through one tick.
    void Receive(const std::string& connection, const Octets& octets, std::uint64_t at = 1000) {
        // Earlier frames are forgotten first, so SentTo() afterwards shows only what this frame
        // provoked. A test that has moved the clock on must pass its own time, or the default sets
        // it back to 1000.
        Host::sent.clear();
        Host::Queue(octets, connection, kPort);
        Tick(at);
    }
    // The hub connector connected to kHub.
    void JoinHub() {
        // The order matters: a pass to let the connector dial, the host's report that the socket
        // is open, and a pass to send the Connect-Request that is answered below.
        Tick(1000);
        Report(kHub, Link::kStatusConnected);
        Tick(1000);
        const auto request = LastSentTo(kHub);
        ASSERT_TRUE(request && request->function == Bvlc::kConnectRequest);
        // The accept must repeat the id of the request, so it is read from the frame actually
        // sent.
        Receive(kHub, Bvlc::ConnectAccept(kRemoteHubVmac, kRemoteHubUuid, request->messageId, Bvlc::WithHello()));
        ASSERT_EQ(Link().GetHubConnector().GetHubConnectionStatus(), BACnetSCHubConnector::kConnectedToPrimary);
        Host::Clear();
    }
    // Whether a packet to `connection` (";" and a VMAC may follow) may go now.
    std::optional<bool> Prepare(const std::string& connection) {
        // Three outcomes: no value if the connection string or the initiator is refused, false if
        // the packet has to wait, true if it may go now.
        BACnetNetworkParameters parameters;
        // The length is narrowed to eight bits, so a connection string here must stay within 255
        // characters.
        parameters.SetConnectionString(Text(connection), static_cast<std::uint8_t>(connection.size()));
        if (!BACnetDataLinkSC::ExtractVMACFromConnectionString(&parameters)) {
            return std::nullopt;
        }
        bool ready = false;
        if (!Manager::PrepareInitiator(Link(), &parameters, &ready)) {
            return std::nullopt;
        }
        return ready;
    }
    // The link this node dials itself. AcceptedState() below looks at the opposite role, a peer
    // that dialled in.
    const BACnetSCWebsocket& DirectLink() { return Link().GetDirectConnectLink(); }
    std::uint32_t AcceptedState() { return Link().GetAcceptedDirectConnection().GetConnectionState(); }
};

TEST(BACnetSCDirectConnect, TheAcceptorTakesNothingButAConnectRequestFromAConnectionItHasNotAccepted) {
    DirectBed bed;
    const Octets npdu = FromHex("01 00 10 08");  // a Who-Is
    const Octets heartbeat = Bvlc::Message(Bvlc::kHeartbeatRequest, 7, {});
    // Both messages are dropped without any answer, not even a NAK, because the connection has not
    // been accepted yet.
    for (const Octets& early : {Bvlc::EncapsulatedNpdu(npdu, 5), heartbeat}) {
        bed.Receive(Client(1), early);
        EXPECT_TRUE(Host::SentTo(Client(1)).empty());
    }
    bed.Receive(Client(1), Bvlc::ConnectRequest(PeerVmac(1), PeerUuid(1), 9, Bvlc::WithHello()));
    ASSERT_EQ(FunctionsSentTo(Client(1)), std::vector<std::uint8_t>{Bvlc::kConnectAccept});
    // The accept carries the request's id, 9. The assertion above guarantees that there is a frame
    // to read.
    EXPECT_EQ(LastSentTo(Client(1))->messageId, 9);
    EXPECT_EQ(bed.AcceptedState(), 1u);
    EXPECT_TRUE(bed.Link().IsDirectConnectionEstablished());

    // Accepted now: answered. Another connection still is not.
    bed.Receive(Client(1), heartbeat);
    EXPECT_EQ(FunctionsSentTo(Client(1)), std::vector<std::uint8_t>{Bvlc::kHeartbeatAck});
    // Acceptance belongs to the connection and not to the URI: Client(2) shares the accept URI
    // with Client(1) and still gets nothing.
    bed.Receive(Client(2), heartbeat);
    EXPECT_TRUE(Host::SentTo(Client(2)).empty());

    // The peer leaves: answered, forgotten, and refused again afterwards.
    bed.Receive(Client(1), Bvlc::Message(Bvlc::kDisconnectRequest, 8, {}));
    EXPECT_EQ(FunctionsSentTo(Client(1)), std::vector<std::uint8_t>{Bvlc::kDisconnectAck});
    // State 0 again, so the heartbeat that was answered a moment ago is ignored now.
    EXPECT_EQ(bed.AcceptedState(), 0u);
    bed.Receive(Client(1), heartbeat);
    EXPECT_TRUE(Host::SentTo(Client(1)).empty());
}

TEST(BACnetSCDirectConnect, ConnectRequestsAsOneTable) {
    struct Case {
        const char* what;
        Bvlc::Vmac vmac;
        Bvlc::Uuid uuid;
        bool accepted;                 // else refused with NAK 151
        bool earlierPeerDisconnected;  // the peer accepted first on Client(1)
    };
    const Bvlc::Vmac own = {0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};  // octets 10 to 15 of the bed's UUID
    // VMAC and UUID are judged together. PeerVmac(1) with a different UUID is a clash and is
    // refused, while the same VMAC and UUID is the known device returning and takes over. Another
    // device takes over too, since the one accepted peer is replaced.
    const Case cases[] = {
        {"the node's own VMAC", own, PeerUuid(2), false, false},
        {"a reserved VMAC", Bvlc::Vmac{}, PeerUuid(2), false, false},
        {"the broadcast VMAC", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, PeerUuid(2), false, false},
        {"the accepted peer's VMAC from another device", PeerVmac(1), PeerUuid(2), false, false},
        {"the same device again on another connection", PeerVmac(1), PeerUuid(1), true, true},
        {"another device", PeerVmac(2), PeerUuid(2), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh bed for each row, so every case meets the same accepted peer on Client(1).
        DirectBed bed;
        bed.Receive(Client(1), Bvlc::ConnectRequest(PeerVmac(1), PeerUuid(1), 1, Bvlc::WithHello()));
        ASSERT_EQ(bed.AcceptedState(), 1u);
        // Cleared after the first peer is in, so that only disconnections caused by the second
        // request are compared.
        Host::disconnected.clear();
        bed.Receive(Client(2), Bvlc::ConnectRequest(c.vmac, c.uuid, 2, Bvlc::WithHello()));
        const auto answer = LastSentTo(Client(2));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->messageId, 2);
        if (c.accepted) {
            EXPECT_EQ(answer->function, Bvlc::kConnectAccept);
            EXPECT_EQ(bed.Link().GetAcceptedDirectConnection().GetConnectionUri(), Client(2));
        } else {
            ASSERT_EQ(answer->function, Bvlc::kBvlcResult);
            // Result for Connect-Request, NAK, marker, class 7, code 151.
            ASSERT_GE(answer->payload.size(), 7u);
            EXPECT_EQ(answer->payload[0], Bvlc::kConnectRequest);
            EXPECT_EQ(answer->payload[1], 1);
            // Class and code are 16-bit values after the marker at index 2: class at 3 and 4, code
            // at 5 and 6. 151 fits in the low octet, index 6.
            EXPECT_EQ(answer->payload[6], BACnetErrorCode::kNodeDuplicateVmac);
            EXPECT_EQ(bed.Link().GetAcceptedDirectConnection().GetConnectionUri(), Client(1));
        }
        // After a refusal nobody is disconnected, neither the accepted peer nor the refused
        // connection.
        EXPECT_EQ(Host::disconnected,
                  c.earlierPeerDisconnected ? std::vector<std::string>{Client(1)} : std::vector<std::string>{});
    }
}

TEST(BACnetSCDirectConnect, TheInitiatorDialsAPeerAndSendsOnceItIsAccepted) {
    DirectBed bed;
    // The call only notes the URI. Dialling is left to the next Tick(), so false here means wait,
    // not failure.
    EXPECT_EQ(bed.Prepare(kPeer), false);  // dialled by the next pass, the packet not sent
    bed.Tick(1000);
    EXPECT_EQ(DialsOf(kPeer), 1u);
    // The Connect-Request goes out during the report itself; no pass is needed before it can be
    // read.
    bed.Report(kPeer, Link::kStatusConnected);
    const auto request = LastSentTo(kPeer);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->function, Bvlc::kConnectRequest);
    // An open WebSocket is not enough, because the peer has not accepted yet.
    EXPECT_EQ(bed.Prepare(kPeer), false);

    // An answer to another request changes nothing.
    bed.Receive(kPeer, Bvlc::ConnectAccept(PeerVmac(3), PeerUuid(3), request->messageId + 1, Bvlc::WithHello()));
    // The id was one too high, so the link goes on waiting and the matching accept can still
    // complete the handshake.
    EXPECT_EQ(bed.DirectLink().GetInitiatingPeerConnectionState(), Link::kAwaitingAccept);
    bed.Receive(kPeer, Bvlc::ConnectAccept(PeerVmac(3), PeerUuid(3), request->messageId, Bvlc::WithHello()));
    EXPECT_EQ(bed.DirectLink().GetInitiatingPeerConnectionState(), Link::kConnected);
    EXPECT_EQ(bed.Prepare(kPeer), true);
    const auto statuses = bed.Link().GetDirectConnectConnectionStatuses();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].GetConnectionUri(), kPeer);
    EXPECT_EQ(statuses[0].GetConnectionState(), 1u);

    // The peer leaves: answered, and the link is closed.
    Host::disconnected.clear();
    bed.Receive(kPeer, Bvlc::Message(Bvlc::kDisconnectRequest, 40, {}));
    EXPECT_EQ(FunctionsSentTo(kPeer), std::vector<std::uint8_t>{Bvlc::kDisconnectAck});
    // The initiating side also has the host close the socket after acknowledging the peer's
    // request.
    EXPECT_EQ(Host::disconnected, std::vector<std::string>{kPeer});
    EXPECT_EQ(bed.DirectLink().GetInitiatingPeerConnectionState(), Link::kIdle);
    EXPECT_FALSE(bed.Link().IsDirectConnectionEstablished());
    // The host's report of that close is no failure of the link.
    bed.Report(kPeer, Link::kStatusDisconnected);
    // The link was already idle when the report came, so no attempt is counted and no reconnect is
    // scheduled; a reconnect time of 0 means none is pending.
    EXPECT_EQ(bed.DirectLink().GetConnectionAttempts(), 0);
    EXPECT_EQ(bed.Link().GetDirectConnectReconnectTime(), 0u);
}

TEST(BACnetSCDirectConnect, ABroadcastThroughTheHubIsNeitherResolvedNorHeldBack) {
    DirectBed bed;
    bed.JoinHub();
    // All FF after the semicolon is the broadcast VMAC. It names no single peer, so the packet may
    // go at once: no resolution request to the hub, and no URI for the direct link.
    EXPECT_EQ(bed.Prepare(kHub + ";FFFFFFFFFFFF"), true);
    EXPECT_TRUE(Host::SentTo(kHub).empty());
    EXPECT_FALSE(bed.DirectLink().HasAnyUri());
}

TEST(BACnetSCDirectConnect, AFailedLinkIsDialledAgainAfterADelayThatGrows) {
    DirectBed bed;
    // The direct link takes its delays from the hub connector's schedule, so the expected times
    // are read from there and not written as constants.
    const std::uint32_t first = bed.Link().GetHubConnector().GetReconnectDelay(1);
    const std::uint32_t second = bed.Link().GetHubConnector().GetReconnectDelay(2);
    // The last part of the test means nothing unless the second delay is longer than the first.
    ASSERT_LT(first, second);
    EXPECT_EQ(bed.Prepare(kPeer), false);
    std::uint64_t now = 1000;
    bed.Tick(now);
    ASSERT_EQ(DialsOf(kPeer), 1u);

    // Refused with a duplicate VMAC: closed, and not dialled before the delay.
    bed.Report(kPeer, Link::kStatusConnected);
    const auto request = LastSentTo(kPeer);
    ASSERT_TRUE(request);
    bed.Receive(kPeer,
                Bvlc::ResultNak(Bvlc::kConnectRequest, request->messageId, BACnetErrorClass::kCommunication,
                                BACnetErrorCode::kNodeDuplicateVmac, "taken"),
                now);
    // A further pass at the same time, to show that the refusal does not lead to an immediate
    // redial.
    bed.Tick(now);
    EXPECT_EQ(bed.DirectLink().GetInitiatingPeerConnectionState(), Link::kIdle);
    EXPECT_EQ(Host::disconnected, std::vector<std::string>{kPeer});
    EXPECT_EQ(bed.Link().GetDirectConnectReconnectTime(), now + first);
    // One step before the deadline there is still a single dial; at the deadline itself comes the
    // second.
    bed.Tick(now + first - 1);
    EXPECT_EQ(DialsOf(kPeer), 1u);
    now += first;
    bed.Tick(now);
    EXPECT_EQ(DialsOf(kPeer), 2u);

    // The WebSocket fails: the next delay is longer.
    bed.Report(kPeer, Link::kStatusError);
    // Counted from the time of this failure: with the clock at 1000 + first, the third dial is due
    // at 1000 + first + second.
    EXPECT_EQ(bed.Link().GetDirectConnectReconnectTime(), now + second);
    bed.Tick(now + second - 1);
    EXPECT_EQ(DialsOf(kPeer), 2u);
    bed.Tick(now + second);
    EXPECT_EQ(DialsOf(kPeer), 3u);
    const auto statuses = bed.Link().GetDirectConnectConnectionStatuses();
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].GetConnectionState(), 3u);  // failed to connect
}

TEST(BACnetSCDirectConnect, APeerFoundThroughTheHubIsDialledAtTheFirstSoundUriItsHubGives) {
    struct Case {
        const char* what;
        std::string uris;  // the Address-Resolution-ACK's list
        std::string resolved;
    };
    // 21 characters before the padding and 240 after make 261.
    const std::string tooLong = "wss://h.example:4443/" + std::string(240, 'a');
    // The list is separated by spaces and read from the front. An unusable entry is skipped and
    // does not spoil the rest, so the first sound URI wins; an empty result means that no entry
    // qualified.
    const Case cases[] = {
        {"the first of two", kPeer + " wss://other.example:4443", kPeer},
        {"another scheme first", "ws://plain.example:80 " + kPeer, kPeer},
        {"no host", "wss:// wss://:4443/x", ""},
        {"port 0 or out of range", "wss://h.example:0 wss://h.example:70000", ""},
        {"a port that is no number", "wss://h.example:44x3", ""},
        {"longer than a URI may be", tooLong + " " + kPeer, kPeer},
        {"none", "", ""},
    };
    const Bvlc::Vmac peer = PeerVmac(7);
    // The hexadecimal form of PeerVmac(7); the two must agree for the destination check below to
    // hold.
    const std::string peerText = kHub + ";020000000007";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DirectBed bed;
        bed.JoinHub();
        // With no URI known for the peer, the call asks the hub and makes the packet wait.
        EXPECT_EQ(bed.Prepare(peerText), false);
        const auto resolution = LastSentTo(kHub);
        ASSERT_TRUE(resolution);
        ASSERT_EQ(resolution->function, 0x02);
        EXPECT_EQ(resolution->destination, peer);
        Bvlc::Addressing from;
        // The answer has to appear to come from the peer itself, since the URI is looked up under
        // this VMAC afterwards.
        from.originating = peer;
        bed.Receive(kHub, Bvlc::Message(Bvlc::kAddressResolutionAck, resolution->messageId,
                                        std::vector<std::uint8_t>(c.uris.begin(), c.uris.end()), from));
        std::string uri;
        EXPECT_EQ(bed.Link().GetHubConnector().GetResolvedUri(peer.data(), uri), !c.resolved.empty());
        EXPECT_EQ(uri, c.resolved);
        if (!c.resolved.empty()) {
            // This second call finds the stored URI and hands it to the direct link, and the
            // following pass dials it.
            EXPECT_EQ(bed.Prepare(peerText), false);
            bed.Tick(1000);
            EXPECT_EQ(DialsOf(c.resolved), 1u);
        }
    }
}

TEST(BACnetSCDirectConnect, ResolvedUrisAreBounded) {
    DirectBed bed;
    BACnetSCHubConnector& connector = bed.Link().GetHubConnector();
    // Eight more than the limit, so that some entries must give way.
    const std::size_t count = BACnetSCHubConnector::kMaxResolvedUris + 8;
    for (std::size_t n = 0; n < count; ++n) {
        // The counter is spread over the last two octets to keep every VMAC distinct beyond 255.
        const Bvlc::Vmac vmac = {0x02, 0, 0, 0, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
        connector.StoreResolvedUri(vmac.data(), "wss://peer" + std::to_string(n) + ".example");
    }
    std::size_t kept = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const Bvlc::Vmac vmac = {0x02, 0, 0, 0, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
        std::string uri;
        if (connector.GetResolvedUri(vmac.data(), uri)) {
            ++kept;
        }
    }
    // Exactly the limit remains: entries are discarded when the store is full, but no more than
    // necessary.
    EXPECT_EQ(kept, BACnetSCHubConnector::kMaxResolvedUris);
    std::string uri;
    // Names the newest entry as long as count is at most 256, because the fifth octet is fixed at
    // 0.
    const Bvlc::Vmac last = {0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(count - 1)};
    EXPECT_TRUE(connector.GetResolvedUri(last.data(), uri));
    // At 316 characters this URI is not stored, and the URI already held for the VMAC survives the
    // attempt.
    connector.StoreResolvedUri(last.data(), "wss://h.example/" + std::string(300, 'a'));
    EXPECT_TRUE(connector.GetResolvedUri(last.data(), uri));
    EXPECT_EQ(uri, "wss://peer" + std::to_string(count - 1) + ".example");
}

}  // namespace
}  // namespace ZyrBACnetStack
