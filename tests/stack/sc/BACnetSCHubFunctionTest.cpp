// The hub function through the stack's interface, hosted by a fake host:
// admission, header checks and their NAKs, control answers, relay.
#include "stack/api/BACnetStackConstants.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/sc/BACnetSCBVLL.h"
#include "stack/sc/BACnetSCHubFunctionManager.h"
#include "tests/stack/sc/ScHubTestBed.h"
#include "tests/stack/support/CountAllocations.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/RefusedRequestCases.h"
#include "tests/support/ScMessageShape.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Bed = ZyrTest::ScHubTestBed;
using Host = ZyrTest::ScFakeHost;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

constexpr std::uint16_t kCommunication = BACnetErrorClass::kCommunication;

std::vector<std::string> HexOf(const std::vector<Octets>& frames) {
    std::vector<std::string> texts;
    for (const Octets& frame : frames) {
        texts.push_back(Hex(frame));
    }
    return texts;
}

TEST(BACnetSCHubFunction, AdmissionAsOneTable) {
    struct Case {
        const char* what;
        std::uint16_t maxConnections;
        std::uint8_t compatibilityFlags;
        std::vector<int> admitted;  // peers admitted first, on Client(n)
        std::string vmac;
        std::string uuid;
        int client;
        bool hello;
        // The answer on the requesting connection; empty for none.
        Octets answer;
        std::vector<std::string> disconnected;
        std::vector<std::string> peers;
    } cases[] = {
        {"a first peer", 2, 0, {}, Bed::PeerVmac(1), Bed::PeerUuid(1), 1, true, Bed::ConnectAccept(9), {},
         {Bed::Client(1)}},
        {"a full table", 1, 0, {1}, Bed::PeerVmac(2), Bed::PeerUuid(2), 2, true,
         Bed::Nak(6, 9, 0, BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToAddListElement,
                  "Hub function peer table full"),
         {Bed::Client(2)}, {Bed::Client(1)}},
        {"another peer's VMAC", 4, 0, {1}, Bed::PeerVmac(1), Bed::PeerUuid(2), 2, true,
         Bed::Nak(6, 9, 0, kCommunication, BACnetErrorCode::kNodeDuplicateVmac, "Hub function duplicate VMAC"),
         {Bed::Client(2)}, {Bed::Client(1)}},
        {"the hub's own VMAC", 4, 0, {}, Bed::kHubVmac, Bed::PeerUuid(1), 1, true,
         Bed::Nak(6, 9, 0, kCommunication, BACnetErrorCode::kNodeDuplicateVmac, "Hub function duplicate VMAC"),
         {Bed::Client(1)}, {}},
        {"a known UUID on a new connection", 4, 0, {1, 2}, Bed::PeerVmac(1), Bed::PeerUuid(1), 5, true,
         Bed::ConnectAccept(9), {Bed::Client(1)}, {Bed::Client(2), Bed::Client(5)}},
        {"a known UUID with a third peer's VMAC", 4, 0, {1, 2}, Bed::PeerVmac(2), Bed::PeerUuid(1), 5, true,
         Bed::Nak(6, 9, 0, kCommunication, BACnetErrorCode::kNodeDuplicateVmac, "Hub function duplicate VMAC"),
         {Bed::Client(5)}, {Bed::Client(1), Bed::Client(2)}},
        // A reconnect replaces its record even when the table is full.
        {"a known UUID in a full table", 1, 0, {1}, Bed::PeerVmac(1), Bed::PeerUuid(1), 5, true,
         Bed::ConnectAccept(9), {Bed::Client(1)}, {Bed::Client(5)}},
        {"again on an admitted connection", 4, 0, {1}, Bed::PeerVmac(7), Bed::PeerUuid(7), 1, true, {}, {},
         {Bed::Client(1)}},
        // Refused for its form: the connection ends with the NAK, as for any refusal.
        {"no Hello option", 4, 0, {}, Bed::PeerVmac(1), Bed::PeerUuid(1), 1, false,
         Bed::Nak(6, 9, 0, kCommunication, BACnetErrorCode::kInconsistentParameters,
                  "Connect messages require the Hello destination option"),
         {Bed::Client(1)}, {}},
        // Answered in kind: a node that sends no Hello may refuse one.
        {"no Hello option, allowed", 4, BACnetDataLinkSC::kAcceptDeviceWithoutHello, {}, Bed::PeerVmac(1),
         Bed::PeerUuid(1), 1, false, Bed::ConnectAccept(9, false), {}, {Bed::Client(1)}},
        {"a Hello option where none is needed", 4, BACnetDataLinkSC::kAcceptDeviceWithoutHello, {}, Bed::PeerVmac(1),
         Bed::PeerUuid(1), 1, true, Bed::ConnectAccept(9), {}, {Bed::Client(1)}},
        // The reserved and the broadcast VMAC: the node picks another.
        {"the VMAC X'000000000000'", 4, 0, {}, "00 00 00 00 00 00", Bed::PeerUuid(1), 1, true,
         Bed::Nak(6, 9, 0, kCommunication, BACnetErrorCode::kNodeDuplicateVmac, "Hub function duplicate VMAC"),
         {Bed::Client(1)}, {}},
        {"the broadcast VMAC", 4, 0, {}, "FF FF FF FF FF FF", Bed::PeerUuid(1), 1, true,
         Bed::Nak(6, 9, 0, kCommunication, BACnetErrorCode::kNodeDuplicateVmac, "Hub function duplicate VMAC"),
         {Bed::Client(1)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed hub(c.maxConnections, c.compatibilityFlags);
        for (const int n : c.admitted) {
            hub.Connect(n);
        }
        Host::disconnected.clear();
        hub.Deliver(Bed::ConnectRequest(c.vmac, c.uuid, 9, c.hello), Bed::Client(c.client));
        const std::vector<Octets> answers = Host::SentTo(Bed::Client(c.client));
        EXPECT_EQ(HexOf(answers), c.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{Hex(c.answer)});
        EXPECT_EQ(Host::sent.size(), answers.size());
        EXPECT_EQ(Host::disconnected, c.disconnected);
        EXPECT_EQ(hub.Peers(), c.peers);
        // The Network Port shows the peers as they are.
        EXPECT_EQ(hub.ReportedPeerVmacs().size(), c.peers.size());
        EXPECT_EQ(hub.Link().HasHubFunctionPeers(), !c.peers.empty());
    }
}

// What the host's peer-identity callback answers, and what it was asked.
struct IdentityHost {
    static inline bool answer = true;
    static inline Octets identity;
    static inline std::vector<std::string> asked;  // "<connection> port=<n> capacity=<n>"

    static bool Give(const std::uint8_t* connection, std::uint8_t connectionLength, std::uint32_t networkPort,
                     std::uint8_t* out, std::uint8_t* length, std::uint8_t capacity) {
        asked.push_back(std::string(reinterpret_cast<const char*>(connection), connectionLength) +
                        " port=" + std::to_string(networkPort) + " capacity=" + std::to_string(capacity));
        std::copy_n(identity.begin(), std::min<std::size_t>(identity.size(), capacity), out);
        *length = static_cast<std::uint8_t>(identity.size());
        return answer;
    }
};

// The identity the host gives for the connection of an admitted
// Connect-Request is kept with the peer; without one the peer is admitted
// just the same, with none.
TEST(BACnetSCHubFunction, AdmissionKeepsThePeersIdentity) {
    const Octets full(BACnetStackConstants::kMaxPeerIdentityLength, 0x5A);
    const Octets other = FromHex("01 02 03 04");
    struct Case {
        const char* what;
        bool registered;
        bool answer;
        Octets identity;  // what the callback gives
        Octets kept;      // what the peer keeps
    } cases[] = {
        {"a full-size identity", true, true, full, full},
        {"a short identity", true, true, other, other},
        {"no identity for the connection", true, false, full, {}},
        {"longer than the stack keeps", true, true, Octets(BACnetStackConstants::kMaxPeerIdentityLength + 1, 7), {}},
        {"no callback", false, true, full, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed hub;
        hub.stack.GetCallbacks()->CallbackGetSCPeerIdentity = c.registered ? &IdentityHost::Give : nullptr;
        IdentityHost::answer = c.answer;
        IdentityHost::identity = c.identity;
        IdentityHost::asked.clear();
        hub.Connect(1);
        EXPECT_EQ(IdentityHost::asked, c.registered ? std::vector<std::string>{Bed::Client(1) + " port=2 capacity=32"}
                                                    : std::vector<std::string>{});
        const HubPeer* peer = hub.Link().GetHubFunctionPeers().FindByConnectionString(Bed::Client(1));
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(Hex(Octets(peer->identity.begin(), peer->identity.begin() + peer->identityLength)), Hex(c.kept));
    }

    // Each admission asks anew: a device that renewed its certificate takes
    // its place on another connection (once the old one did not answer) with
    // the identity of its new connection, asked when the request came and
    // when it was taken; a refused one asks nothing.
    Bed hub(2);
    hub.stack.GetCallbacks()->CallbackGetSCPeerIdentity = &IdentityHost::Give;
    IdentityHost::answer = true;
    IdentityHost::identity = other;
    hub.Connect(1);
    IdentityHost::identity = full;
    IdentityHost::asked.clear();
    hub.Deliver(Bed::ConnectRequest(Bed::PeerVmac(1), Bed::PeerUuid(1), 9), Bed::Client(5));
    hub.Deliver(Bed::ConnectRequest(Bed::PeerVmac(1), Bed::PeerUuid(6), 9), Bed::Client(6));
    Host::now += BACnetDataLinkSC::kStaleCheckSeconds;
    hub.stack.Tick();
    EXPECT_EQ(IdentityHost::asked, std::vector<std::string>(2, Bed::Client(5) + " port=2 capacity=32"));
    ASSERT_EQ(hub.Peers(), std::vector<std::string>{Bed::Client(5)});
    const HubPeer& peer = *hub.Link().GetHubFunctionPeers().GetPeers().front();
    EXPECT_EQ(Hex(Octets(peer.identity.begin(), peer.identity.begin() + peer.identityLength)), Hex(full));
}

// Frames on the connection of an admitted peer (unless noted), each with the
// answer it gets and the line it logs.
TEST(BACnetSCHubFunction, HeaderChecksNakOrDrop) {
    const std::string peer = Bed::PeerVmac(1);
    struct Case {
        const char* what;
        std::string frame;
        Octets answer;  // empty: none
        const char* log;
        bool admitted = true;
    } cases[] = {
        {"three octets", "0A 00 00", {}, "Discarding BVLC with missing message id (buffer too short)"},
        {"reserved control flags", "0A 10 00 05", Bed::Nak(10, 5, 0, kCommunication, 145, "Reserved control flags shall be zero"),
         "Hub function received BVLC with reserved control flags set. function=[10] controlFlags=[0x10]"},
        {"reserved control flags on an ACK", "0B 10 00 05", {},
         "Silently discarding hub-function BVLC with reserved control flags"},
        {"a VMAC on a Heartbeat-Request", "0A 08 00 05 " + peer,
         Bed::Nak(10, 5, 0, kCommunication, 145,
                  "Originating/Destination Virtual Address shall be absent for this function"),
         "Hub function received BVLC with unexpected Virtual Address. function=[10] controlFlags=[0x08]"},
        {"a VMAC on a Heartbeat-ACK", "0B 08 00 05 " + peer, {},
         "Silently discarding hub-function BVLC with unexpected Virtual Address"},
        {"data options on a Heartbeat-Request", "0A 01 00 05 1F", Bed::Nak(10, 5, 0, kCommunication, 150,
                                                                          "Data Options shall be absent for this function"),
         "Hub function received BVLC function=[10] carrying Data Options"},
        {"trailing octets", "05 00 00 05 00", Bed::Nak(5, 5, 0, kCommunication, 150, "Unexpected trailing data"),
         "unexpected trailing data: function=[5] decoded=[4] buffer=[5]"},
        {"an unknown option to understand", "0A 02 00 05 45", Bed::Nak(10, 5, 0x45, kCommunication, 146,
                                                                      "Unsupported destination option with Must Understand set"),
         nullptr},
        {"an unknown option that may be ignored", "0A 02 00 05 05", FromHex("0B 00 00 05"), nullptr},
        {"a Hello option to understand off a Connect", "0A 02 00 05 62 00 01 00",
         Bed::Nak(10, 5, 0x62, kCommunication, 146, "Hello destination option is not supported on this BVLC message"),
         nullptr},
        {"an unknown function", "20 00 00 05", Bed::Nak(0x20, 5, 0, kCommunication, 143, "Unknown BVLC function"),
         "classifying failure"},
        {"an Encapsulated-NPDU without NPDU", "01 00 00 05",
         Bed::Nak(1, 5, 0, kCommunication, 149, "Required payload is missing"), "classifying failure"},
        {"a Connect-Request without payload", "06 00 00 05",
         Bed::Nak(6, 5, 0, kCommunication, 149, "Required payload is missing"), "classifying failure", false},
        {"a cut Connect-Request", "06 00 00 05 02", Bed::Nak(6, 5, 0, kCommunication, 147, "Message is truncated or malformed"),
         "classifying failure", false},
        {"an undecodable broadcast", "01 04 00 05 FF FF FF FF FF FF", {},
         "Discarding malformed broadcast BVLC silently"},
        {"an undecodable frame whose destination is not there", "01 0C 00 05 " + peer + " FF FF",
         Bed::Nak(1, 5, 0, kCommunication, 147, "Message is truncated or malformed"), "classifying failure"},
        {"a broadcast with an option to understand", "01 06 00 05 FF FF FF FF FF FF 45 01 00 10 08", {},
         "Silently discarding broadcast BVLC with unsupported MU option, no NAK sent"},
        {"before Connect-Request", "0A 00 00 05", {},
         "Discarding hub-function BVLC function=[10] from a connection that has not completed Connect-Request", false},
        {"a Connect-Accept", "07 02 00 05 22 00 01 00 " + peer + " " + Bed::PeerUuid(1) + " 06 40 05 D9", {},
         "Hub function ignoring unsupported BVLL function type=[7]"},
        // No NAK answers a response, whatever is wrong with it.
        {"a Connect-Accept without Hello", "07 00 00 05 " + peer + " " + Bed::PeerUuid(1) + " 06 40 05 D9", {},
         "Silently discarding hub-function response BVLC function=[7] with unacceptable header options"},
        {"trailing octets on a Disconnect-ACK", "09 00 00 05 00", {},
         "unexpected trailing data: function=[9] decoded=[4] buffer=[5]"},
        {"a cut Connect-Accept", "07 00 00 05 02", {},
         "Discarding malformed BVLC response function=[7] silently (no NAK answers a response)"},
        {"a BVLC-Result without payload", "00 00 00 05", {}, "Discarding malformed BVLC response function=[0] silently"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed hub;
        hub.Connect(1);
        ZyrTest::StackLogCapture log;
        hub.Deliver(FromHex(c.frame), Bed::Client(c.admitted ? 1 : 2));
        const std::vector<Octets> answers = Host::SentTo(Bed::Client(c.admitted ? 1 : 2));
        EXPECT_EQ(HexOf(answers), c.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{Hex(c.answer)});
        EXPECT_EQ(Host::sent.size(), answers.size());
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
        EXPECT_EQ(hub.Peers(), std::vector<std::string>{Bed::Client(1)});
    }
}

TEST(BACnetSCHubFunction, AnswersHeartbeatAdvertisementAndDisconnect) {
    Bed hub;
    hub.Connect(1);
    hub.Connect(2);
    struct Case {
        const char* what;
        std::string frame;
        std::string answer;  // empty: none
    } cases[] = {
        {"Heartbeat-Request", "0A 00 12 34", "0B 00 12 34"},
        // What the hub takes: the receive limit of 1600, not 65535.
        {"Advertisement-Solicitation", "05 00 00 07", "04 00 00 07 00 00 06 40 05 D9"},
        {"a broadcast Advertisement-Solicitation", "05 04 00 07 FF FF FF FF FF FF", ""},
        {"an Advertisement-Solicitation for another peer", "05 04 00 07 " + Bed::PeerVmac(2), ""},
        {"Disconnect-Request", "08 00 00 08", "09 00 00 08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub.Deliver(FromHex(c.frame), Bed::Client(1));
        EXPECT_EQ(HexOf(Host::SentTo(Bed::Client(1))),
                  c.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.answer});
    }
    EXPECT_EQ(hub.Peers(), std::vector<std::string>{Bed::Client(2)});
    EXPECT_EQ(hub.ReportedPeerVmacs(), std::vector<std::string>{Bed::PeerVmac(2)});
}

TEST(BACnetSCHubFunction, UnicastRelayRewritesOnlyTheHeader) {
    const std::string a = Bed::PeerVmac(1);
    const std::string b = Bed::PeerVmac(2);
    // A data option (type 31) and an NPDU with an APDU that does not decode.
    const std::string body = "1F 01 00 FF FF";
    struct Case {
        const char* what;
        std::string frame;  // from peer A
        std::string toB;    // empty: nothing sent anywhere
        const char* log;
    } cases[] = {
        {"without originating VMAC", "01 05 00 21 " + b + " " + body, "01 09 00 21 " + a + " " + body, nullptr},
        {"with the sender's own VMAC", "01 0D 00 21 " + a + " " + b + " " + body, "01 09 00 21 " + a + " " + body,
         nullptr},
        {"with another originating VMAC", "01 0D 00 21 " + Bed::PeerVmac(9) + " " + b + " " + body, "",
         "Originating-Virtual-Address is not the connection peer's VMAC (#344)"},
        {"to a VMAC no peer holds", "01 05 00 21 " + Bed::PeerVmac(9) + " " + body, "", nullptr},
        {"to the sender itself", "01 05 00 21 " + a + " " + body, "", nullptr},
        {"an Address-Resolution for B", "02 04 00 22 " + b, "02 08 00 22 " + a, nullptr},
        {"a BVLC-Result for B", "00 04 00 23 " + b + " 0A 00", "00 08 00 23 " + a + " 0A 00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed hub;
        hub.Connect(1);
        hub.Connect(2);
        ZyrTest::StackLogCapture log;
        hub.Deliver(FromHex(c.frame), Bed::Client(1));
        EXPECT_EQ(HexOf(Host::SentTo(Bed::Client(2))),
                  c.toB.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toB});
        EXPECT_EQ(Host::sent.size(), c.toB.empty() ? 0u : 1u);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
}

TEST(BACnetSCHubFunction, BroadcastReachesEveryOtherPeerAndTheHub) {
    Bed hub;
    for (int n = 1; n <= 3; ++n) {
        hub.Connect(n);
    }
    const std::string a = Bed::PeerVmac(1);
    const std::string all = "FF FF FF FF FF FF";
    struct Case {
        const char* what;
        std::string frame;  // from peer A
        std::string relayed;
        std::string toA;  // what the hub's own device answers, empty for nothing
    } cases[] = {
        // What-Is-Network-Number: the hub's device answers with its network.
        {"without originating VMAC", "01 04 00 31 " + all + " 01 80 12", "01 0C 00 31 " + a + " " + all + " 01 80 12",
         "01 08 00 31 " + std::string(Bed::kHubVmac) + " 01 80 13 00 05 01"},
        {"with the sender's VMAC", "01 0C 00 32 " + a + " " + all + " 01 80 12",
         "01 0C 00 32 " + a + " " + all + " 01 80 12", "01 08 00 32 " + std::string(Bed::kHubVmac) + " 01 80 13 00 05 01"},
        // Relayed as it came although the hub cannot read its APDU.
        {"with an APDU that does not decode", "01 04 00 33 " + all + " 01 00 FF FF",
         "01 0C 00 33 " + a + " " + all + " 01 00 FF FF", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub.Deliver(FromHex(c.frame), Bed::Client(1));
        for (int n = 2; n <= 3; ++n) {
            EXPECT_EQ(HexOf(Host::SentTo(Bed::Client(n))), std::vector<std::string>{c.relayed});
        }
        EXPECT_EQ(HexOf(Host::SentTo(Bed::Client(1))),
                  c.toA.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toA});
        for (const Host::Frame& frame : Host::sent) {
            EXPECT_EQ(ZyrTest::BvlcSc::MessageShapeFault(frame.octets, ZyrTest::BvlcSc::SendPath::kToHubFunctionPeer),
                      std::nullopt);
        }
    }
}

// No NAK answers a broadcast: one that a peer cannot take, by the maximum BVLC
// length it announced, is not sent to it. A frame of 1600 octets, as long as
// the hub takes, grows by the sender's VMAC.
TEST(BACnetSCHubFunction, ABroadcastReachesOnlyThePeersThatTakeItsLength) {
    Bed hub;
    hub.Connect(1);
    hub.Connect(2);
    // Peer 3 takes 1606 octets.
    hub.Deliver(FromHex("06 02 00 03 22 00 01 00 " + Bed::PeerVmac(3) + " " + Bed::PeerUuid(3) + " 06 46 05 D9"),
                Bed::Client(3));
    ASSERT_EQ(Host::SentTo(Bed::Client(3)).size(), 1u);
    Octets broadcast = FromHex("01 04 00 61 FF FF FF FF FF FF 01 00 10 99");
    broadcast.resize(1600, 0x5A);
    ZyrTest::StackLogCapture log;
    hub.Deliver(broadcast, Bed::Client(1));
    EXPECT_TRUE(Host::SentTo(Bed::Client(2)).empty());
    const std::vector<Octets> relayed = Host::SentTo(Bed::Client(3));
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0].size(), 1606u);
    EXPECT_TRUE(
        log.Contains("Hub function broadcast of [1606] octets not sent to peer VMAC=[020000000002]: it takes "
                     "at most [1600]"))
        << log.Text();

    // What fits goes to everyone.
    broadcast.resize(1594);
    hub.Deliver(broadcast, Bed::Client(1));
    EXPECT_EQ(Host::SentTo(Bed::Client(2)).size(), 1u);
    EXPECT_EQ(Host::SentTo(Bed::Client(3)).size(), 1u);
}

// A confirmed request (ReadProperty) for the hub's own device: answered on the
// requester's connection, to its VMAC with the request's message id, when
// sent to the hub; not answered when sent to everyone.
TEST(BACnetSCHubFunction, TheHubsDeviceAnswersOnlyWhatIsSentToIt) {
    Bed hub;
    hub.Connect(1);
    const std::string a = Bed::PeerVmac(1);
    const std::string request = " 01 04 00 05 01 0C 0C 02 00 00 01 19 4B";
    hub.Deliver(FromHex("01 04 00 41 " + std::string(Bed::kHubVmac) + request), Bed::Client(1));
    const std::vector<Octets> answers = Host::SentTo(Bed::Client(1));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Hex(Octets(answers[0].begin(), answers[0].begin() + 10)), "01 08 00 41 " + std::string(Bed::kHubVmac));
    EXPECT_EQ(ZyrTest::BvlcSc::MessageShapeFault(answers[0], ZyrTest::BvlcSc::SendPath::kToHubFunctionPeer),
              std::nullopt);
    hub.Deliver(FromHex("01 04 00 42 FF FF FF FF FF FF" + request), Bed::Client(1));
    EXPECT_TRUE(Host::sent.empty());
}

// A request the hub's device refuses is answered as BACnet answers it, by
// the application layer, and never with a BVLC-Result: the message carrying
// it is sound. A confirmed request sent to everyone is not answered at all.
TEST(BACnetSCHubFunction, TheHubsDeviceRefusesRequestsInBACnetTerms) {
    using ZyrTest::RefusedRequests::kCases;
    constexpr std::uint16_t kObjectTypes[] = {BACnetObjectType::kAnalogInput, BACnetObjectType::kFile};
    const std::string toHub = "01 04 00 41 " + std::string(Bed::kHubVmac) + " ";
    for (const ZyrTest::RefusedRequests::Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Bed hub;
        for (const std::uint16_t type : kObjectTypes) {
            ASSERT_TRUE(hub.stack.AddObject(1, BACnetDBDevice::MakeObjectIdentifier(type, 1)));
        }
        for (const std::uint32_t service :
             {BACnetConfirmedServiceChoice::kReadPropertyMultiple, BACnetConfirmedServiceChoice::kWriteProperty,
              BACnetConfirmedServiceChoice::kDeviceCommunicationControl,
              BACnetConfirmedServiceChoice::kReinitializeDevice, BACnetConfirmedServiceChoice::kAtomicReadFile,
              BACnetConfirmedServiceChoice::kAtomicWriteFile}) {
            ASSERT_TRUE(hub.stack.SetServiceEnabled(1, service, true));
        }
        hub.Connect(1);
        hub.Deliver(FromHex(toHub + c.npdu), Bed::Client(1));
        const std::vector<Octets> answers = Host::SentTo(Bed::Client(1));
        EXPECT_EQ(Host::sent.size(), answers.size());
        if (*c.answer == '\0') {
            EXPECT_EQ(HexOf(answers), std::vector<std::string>{});
        } else {
            ASSERT_EQ(answers.size(), 1u);
            const Octets& frame = answers.front();
            ASSERT_GT(frame.size(), 10u);
            EXPECT_EQ(Hex(Octets(frame.begin(), frame.begin() + 10)), "01 08 00 41 " + std::string(Bed::kHubVmac));
            EXPECT_EQ(ZyrTest::BvlcSc::MessageShapeFault(frame, ZyrTest::BvlcSc::SendPath::kToHubFunctionPeer),
                      std::nullopt);
            EXPECT_EQ(ZyrTest::RefusedRequests::ApduOf(std::span(frame).subspan(10)), FromHex(c.answer));
        }
        EXPECT_TRUE(Host::disconnected.empty());
        EXPECT_EQ(hub.Peers(), std::vector<std::string>{Bed::Client(1)});

        hub.Deliver(FromHex("01 04 00 42 FF FF FF FF FF FF " + std::string(c.npdu)), Bed::Client(1));
        EXPECT_TRUE(Host::sent.empty()) << "a broadcast";
    }
}

// A Who-Is sent to every network (DNET X'FFFF') is answered with a global
// I-Am, which the hub function sends to every peer as its broadcast, the
// asker too (clause 6.3.2, Annex AB); a Who-Is for this network alone is
// answered to the asker.
TEST(BACnetSCHubFunction, TheHubsDeviceAnswersAGlobalWhoIsToEveryPeer) {
    constexpr std::uint32_t kWhoIsBit = 34;
    Bed hub;
    ASSERT_TRUE(hub.stack.SetServiceEnabled(1, kWhoIsBit, true));
    for (const int n : {1, 2, 3}) {
        hub.Connect(n);
    }
    const std::string iAm = "10 00 C4 02 00 00 01 22 05 C4 91 00 22 05 21";
    const std::string fromHub = "01 0C 00 42 " + std::string(Bed::kHubVmac) + " FF FF FF FF FF FF 01 20 FF FF 00 FF ";
    const std::string fromPeer1 = "01 0C 00 42 " + Bed::PeerVmac(1) + " FF FF FF FF FF FF ";
    const struct {
        const char* what;
        std::string npdu;
        std::vector<std::vector<std::string>> toPeers;
    } cases[] = {
        {"a global Who-Is",
         "01 20 FF FF 00 FF 10 08",
         {{fromHub + iAm},
          {fromPeer1 + "01 20 FF FF 00 FF 10 08", fromHub + iAm},
          {fromPeer1 + "01 20 FF FF 00 FF 10 08", fromHub + iAm}}},
        {"a local Who-Is",
         "01 00 10 08",
         {{"01 08 00 42 " + std::string(Bed::kHubVmac) + " 01 00 " + iAm},
          {fromPeer1 + "01 00 10 08"},
          {fromPeer1 + "01 00 10 08"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hub.Deliver(FromHex("01 04 00 42 FF FF FF FF FF FF " + c.npdu), Bed::Client(1));
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(HexOf(Host::SentTo(Bed::Client(n))), c.toPeers[static_cast<std::size_t>(n - 1)]) << n;
        }
    }
}

// A segment proposing a window of 0 or above 127 is answered with the
// server's Abort window-size-out-of-range, which also ends a transaction
// under way with its invoke id.
TEST(BACnetSCHubFunction, TheHubsDeviceAbortsASegmentProposingAWindowOutOfRange) {
    Bed hub;
    ASSERT_TRUE(hub.stack.SetServiceEnabled(1, BACnetConfirmedServiceChoice::kReadProperty, true));
    hub.Connect(1);
    // The APDUs the hub's device answers `apdu` with.
    const auto answers = [&](const std::string& apdu) {
        ZyrTest::StackLogCapture log;
        hub.Deliver(FromHex("01 04 00 41 " + std::string(Bed::kHubVmac) + " 01 04 " + apdu), Bed::Client(1));
        std::vector<std::string> apdus;
        for (const Octets& frame : Host::SentTo(Bed::Client(1))) {
            const std::optional<Octets> answer = ZyrTest::RefusedRequests::ApduOf(std::span(frame).subspan(10));
            apdus.push_back(answer ? Hex(*answer) : "not an APDU");
        }
        return apdus;
    };
    using Apdus = std::vector<std::string>;
    // ReadProperty of Device 1's Object_Name in two segments, invoke id 7.
    struct Case {
        const char* what;
        std::string apdu;
        Apdus answer;
    } cases[] = {
        {"a first segment proposing window 0", "0C 75 07 00 00 0C 0C 02 00 00", {"71 07 07"}},
        {"a first segment proposing window 128", "0C 75 07 00 80 0C 0C 02 00 00", {"71 07 07"}},
        {"a last segment proposing window 255", "08 75 07 00 FF 0C 0C 02 00 00 01 19 4D", {"71 07 07"}},
        {"a first segment proposing window 127", "0C 75 07 00 7F 0C 0C 02 00 00", {"41 07 00 01"}},
        {"the second segment proposing window 0", "08 75 07 01 00 0C 01 19 4D", {"71 07 07"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(answers(c.apdu), c.answer);
    }
    // That ended the transaction: the second segment sent again completes nothing.
    const Apdus again = answers("08 75 07 01 01 0C 01 19 4D");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].starts_with("71 07")) << again[0];
    EXPECT_TRUE(Host::disconnected.empty());
}

// With its communication disabled, the hub's device answers only refused
// DeviceCommunicationControl and ReinitializeDevice requests.
TEST(BACnetSCHubFunction, ADisabledDeviceRefusesOnlyTheRequestsThatControlIt) {
    Bed hub;
    ASSERT_TRUE(hub.stack.SetServiceEnabled(1, BACnetConfirmedServiceChoice::kDeviceCommunicationControl, true));
    ASSERT_TRUE(hub.stack.GetDatabase()->GetDevice(1)->SetDeviceCommunicationControl(BACnetEnableDisable::kDisable, 0));
    hub.Connect(1);
    const std::string toHub = "01 04 00 41 " + std::string(Bed::kHubVmac) + " ";
    hub.Deliver(FromHex(toHub + "01 04 00 05 06 0C"), Bed::Client(1));
    EXPECT_TRUE(Host::sent.empty()) << "ReadProperty without parameters";
    hub.Deliver(FromHex(toHub + "01 04 00 05 0B 11"), Bed::Client(1));
    ASSERT_EQ(Host::SentTo(Bed::Client(1)).size(), 1u);
    EXPECT_EQ(ZyrTest::RefusedRequests::ApduOf(std::span(Host::SentTo(Bed::Client(1)).front()).subspan(10)),
              FromHex("60 0B 05"));
}

// A peer cannot take every transaction of the hub's device, whatever
// sources its messages name: the first segments of segmented requests, each
// held for a segment time-out, from made-up sources behind its connection
// (eight a source) are acknowledged up to the share of its certificate and
// then refused with Abort out-of-resources, on that connection as on another
// of the same certificate, while another peer's requests are answered.
TEST(BACnetSCHubFunction, OnePeerCannotTakeEveryTransactionOfTheHubsDevice) {
    using ZyrTest::RefusedRequests::ApduOf;
    Bed hub;
    Host::identities[Bed::Client(2)] = {0xD2};
    for (int n = 1; n <= 3; ++n) {
        hub.Connect(n);
    }
    const std::string toHub = "01 04 00 50 " + std::string(Bed::kHubVmac) + " ";
    const auto answer = [](const std::string& connection) -> std::string {
        const std::vector<Octets> frames = Host::SentTo(connection);
        if (frames.size() != 1 || frames.front().size() <= 10) {
            return "";
        }
        return Hex(ApduOf(std::span(frames.front()).subspan(10)).value_or(Octets{}));
    };
    std::size_t acknowledged = 0;
    for (int source = 0; source < 40; ++source) {
        for (int id = 0; id < 8; ++id) {
            // SNET 7, SADR `source`; segment 0 of a ReadProperty, more follows.
            hub.Deliver(
                FromHex(toHub + "01 0C 00 07 01 " + Bed::Byte(source) + " 0E 75 " + Bed::Byte(id) + " 00 01 0C 0C 02"),
                Bed::Client(1));
            const std::string apdu = answer(Bed::Client(1));
            if (apdu == "41 " + Bed::Byte(id) + " 00 01") {
                ++acknowledged;
            } else {
                EXPECT_EQ(apdu, "71 " + Bed::Byte(id) + " 09") << "source " << source;
            }
        }
    }
    EXPECT_EQ(acknowledged, BACnetRespondingStateMachine::kMaxCurrentStates / 2);
    hub.Deliver(FromHex(toHub + "01 0C 00 07 01 FF 0E 75 01 00 01 0C 0C 02"), Bed::Client(3));
    EXPECT_EQ(answer(Bed::Client(3)), "71 01 09") << "another connection of the certificate";
    hub.Deliver(FromHex(toHub + "01 04 00 05 01 0C 0C 02 00 00 01 19 4B"), Bed::Client(2));
    EXPECT_EQ(answer(Bed::Client(2)).substr(0, 5), "30 01");
}

// A frame relayed to another peer costs no allocation: neither the unicast
// with its rewritten header nor the broadcast with the sender's VMAC added.
TEST(BACnetSCHubFunction, RelayingAllocatesNothing) {
    Bed hub;
    for (int n = 1; n <= 3; ++n) {
        hub.Connect(n);
    }
    // A host that keeps nothing of what it sends.
    static int sends = 0;
    hub.stack.GetCallbacks()->CallbackSendMessageForPort =
        [](const std::uint8_t*, std::uint16_t length, const std::uint8_t*, std::uint8_t, std::uint32_t, bool) {
            ++sends;
            return length;
        };
    const std::string client = Bed::Client(1);
    const auto* connection = reinterpret_cast<const std::uint8_t*>(client.data());
    const auto connectionLength = static_cast<std::uint8_t>(client.size());
    {
        // The count sees what the stack would allocate.
        ZyrTest::CountAllocations count;
        delete new (std::nothrow) int(1);
        EXPECT_EQ(count.Count(), 1u);
    }
    // A unicast on its whole way through the data link.
    const Octets unicast = FromHex("01 04 00 51 " + Bed::PeerVmac(2) + " 01 00 10 08");
    {
        ZyrTest::CountAllocations count;
        hub.Link().ProcessIncomingPacket(unicast.data(), static_cast<std::uint16_t>(unicast.size()), connection,
                                         connectionLength, nullptr, 0);
        EXPECT_EQ(count.Count(), 0u);
    }
    EXPECT_EQ(sends, 1);
    // A broadcast's relay; the hub's own device then decodes it for itself.
    const Octets broadcast = FromHex("01 04 00 52 FF FF FF FF FF FF 01 00 10 08");
    BACnetSCBVLL header;
    ASSERT_NE(header.Decode(broadcast.data(), static_cast<std::uint16_t>(broadcast.size()), nullptr), 0);
    bool local = false;
    {
        ZyrTest::CountAllocations count;
        EXPECT_TRUE(BACnetSCHubFunctionManager::RelayEncapsulatedPacket(
            hub.Link(), broadcast.data(), static_cast<std::uint16_t>(broadcast.size()), connection, connectionLength,
            &header, &local));
        EXPECT_EQ(count.Count(), 0u);
    }
    EXPECT_TRUE(local);
    EXPECT_EQ(sends, 3);
}

// A host that numbers its connections: each peer keeps the number of the
// connection it was admitted on (also one admitted late, after a check of a
// claimed device UUID), is found by it, and is relayed to by it; a number
// whose peer left finds none.
TEST(BACnetSCHubFunction, NumberedConnectionsFindAndReachTheirPeersByNumber) {
    Bed hub;
    Host::InstallNumbered(*hub.stack.GetCallbacks());
    const auto deliver = [&](const Octets& octets, int client, std::uint64_t number) {
        Host::sent.clear();
        Host::Queue(octets, Bed::Client(client), Bed::kPort, "", number);
        hub.stack.Tick();
    };
    for (int n = 1; n <= 3; ++n) {
        deliver(Bed::ConnectRequest(Bed::PeerVmac(n), Bed::PeerUuid(n), static_cast<std::uint16_t>(n)), n,
                100 + static_cast<std::uint64_t>(n));
        EXPECT_EQ(Host::SentTo(Bed::Client(n)), std::vector<Octets>{Bed::ConnectAccept(static_cast<std::uint16_t>(n))});
    }
    const std::string a = Bed::PeerVmac(1);
    const std::string body = " 01 00 10 08";
    deliver(FromHex("01 04 00 51 " + Bed::PeerVmac(2) + body), 1, 101);
    EXPECT_EQ(HexOf(Host::SentToNumber(102)), std::vector<std::string>{"01 08 00 51 " + a + body});
    EXPECT_EQ(Host::sent.size(), 1u) << "by number only";
    {
        // Through a host that keeps nothing of what it sends, nothing is allocated.
        static std::uint64_t sentTo = 0;
        auto* callbacks = hub.stack.GetCallbacks();
        callbacks->CallbackSendMessageToConnection = [](const std::uint8_t*, std::uint16_t length, std::uint64_t number,
                                                        std::uint32_t) {
            sentTo = number;
            return length;
        };
        const Octets unicast = FromHex("01 04 00 56 " + Bed::PeerVmac(2) + body);
        const std::string client = Bed::Client(1);
        {
            ZyrTest::CountAllocations count;
            hub.Link().ProcessNumberedPacket(unicast.data(), static_cast<std::uint16_t>(unicast.size()),
                                             reinterpret_cast<const std::uint8_t*>(client.data()),
                                             static_cast<std::uint8_t>(client.size()), nullptr, 0, 101);
            EXPECT_EQ(count.Count(), 0u);
        }
        EXPECT_EQ(sentTo, 102u);
        callbacks->CallbackSendMessageToConnection = &Host::SendNumbered;
    }
    deliver(FromHex("01 04 00 52 FF FF FF FF FF FF" + body), 1, 101);
    for (const std::uint64_t number : {102u, 103u}) {
        EXPECT_EQ(HexOf(Host::SentToNumber(number)),
                  std::vector<std::string>{"01 0C 00 52 " + a + " FF FF FF FF FF FF" + body});
    }
    EXPECT_TRUE(Host::SentToNumber(101).empty());

    // Peer 3's device reconnects from another certificate; its old
    // connection closes while the hub checks it.
    Host::identities[Bed::Client(7)] = {0xD2};
    deliver(Bed::ConnectRequest(Bed::PeerVmac(3), Bed::PeerUuid(3), 9), 7, 107);
    const std::string old = Bed::Client(3);
    hub.stack.SetBACnetSCWebSocketStatus(reinterpret_cast<const std::uint8_t*>(old.data()),
                                         static_cast<std::uint16_t>(old.size()), 3, 1000);
    Host::sent.clear();
    hub.stack.Tick();
    EXPECT_EQ(Host::SentTo(Bed::Client(7)), std::vector<Octets>{Bed::ConnectAccept(9)});
    deliver(FromHex("01 04 00 53 " + Bed::PeerVmac(3) + body), 1, 101);
    EXPECT_EQ(HexOf(Host::SentToNumber(107)), std::vector<std::string>{"01 08 00 53 " + a + body});
    deliver(FromHex("01 04 00 54 " + a + body), 3, 103);
    EXPECT_TRUE(Host::sent.empty()) << "the number of a connection that closed names no peer";
    deliver(FromHex("01 04 00 55 " + a + body), 7, 107);
    EXPECT_EQ(HexOf(Host::SentToNumber(101)), std::vector<std::string>{"01 08 00 55 " + Bed::PeerVmac(3) + body});
}

TEST(BACnetSCHubFunction, WebSocketStatusOfAPeer) {
    Bed hub;
    hub.Connect(1);
    hub.Connect(2);
    const auto report = [&](const std::string& uri, std::uint8_t status) {
        return hub.stack.SetBACnetSCWebSocketStatus(reinterpret_cast<const std::uint8_t*>(uri.data()),
                                                    static_cast<std::uint16_t>(uri.size()), status, 1006);
    };
    EXPECT_TRUE(report(Bed::Client(1), 2));
    EXPECT_EQ(hub.Peers().size(), 2u);
    EXPECT_TRUE(report(Bed::Client(1), 3));
    EXPECT_TRUE(report(Bed::Client(2), 4));
    EXPECT_TRUE(hub.Peers().empty());
    EXPECT_TRUE(hub.ReportedPeerVmacs().empty());
    EXPECT_FALSE(hub.Link().HasHubFunctionPeers());
    EXPECT_FALSE(report(Bed::Client(3), 3));
}

// A device UUID is no secret (every peer reads them all in the Network
// Port's status list): a Connect-Request with a connected peer's UUID takes
// that peer's place at once only with the same certificate identity. With
// another one, the peer is first asked with a Heartbeat-Request whether it is
// alive: the request is refused when it answers, and taken when it does not
// (in time) or its connection closes.
TEST(BACnetSCHubFunction, AClaimedDeviceUuidChangesHandsOnlyFromTheSameCertificateOrADeadConnection) {
    const std::string connected = Bed::Client(1);
    const std::string claimant = Bed::Client(5);
    const Octets accept = Bed::ConnectAccept(9);
    const Octets nak =
        Bed::Nak(6, 9, 0, kCommunication, BACnetErrorCode::kNodeDuplicateVmac, "Hub function duplicate VMAC");
    enum class Then { kNothing, kPeerAnswers, kPeerCloses, kClaimantCloses, kSecondClaim };
    struct Case {
        const char* what;
        Octets identity;  // the claimant's
        Then then;
        bool probed;    // the connected peer got a Heartbeat-Request
        Octets answer;  // to the claimant in the end; empty: none
        std::vector<std::string> disconnected;
        std::vector<std::string> peers;
    } cases[] = {
        {"the device's own reconnect", Host::identity, Then::kNothing, false, accept, {connected}, {claimant}},
        {"a renewed certificate, the old connection dead",
         {0xD2},
         Then::kNothing,
         true,
         accept,
         {connected},
         {claimant}},
        {"an identity the host cannot give", {}, Then::kNothing, true, accept, {connected}, {claimant}},
        {"an impostor", {0xEE}, Then::kPeerAnswers, true, nak, {claimant}, {connected}},
        {"a renewed certificate, the old connection closing", {0xD2}, Then::kPeerCloses, true, accept, {}, {claimant}},
        {"a claimant that gives up", {0xEE}, Then::kClaimantCloses, true, {}, {}, {connected}},
        {"a second claimant meanwhile",
         {0xEE},
         Then::kSecondClaim,
         true,
         accept,
         {Bed::Client(6), connected},
         {claimant}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed hub;
        hub.Connect(1);
        Host::identities[claimant] = c.identity;
        Host::disconnected.clear();
        std::vector<Octets> toClaimant;
        const auto collect = [&] {
            const std::vector<Octets> frames = Host::SentTo(claimant);
            toClaimant.insert(toClaimant.end(), frames.begin(), frames.end());
        };
        const auto deliver = [&](const Octets& octets, const std::string& connection) {
            hub.Deliver(octets, connection);
            collect();
        };
        const auto tick = [&] {
            Host::sent.clear();
            hub.stack.Tick();
            collect();
        };
        deliver(Bed::ConnectRequest(Bed::PeerVmac(1), Bed::PeerUuid(1), 9), claimant);
        const std::vector<Octets> probe = Host::SentTo(connected);
        ASSERT_EQ(probe.size(), c.probed ? 1u : 0u);
        if (c.probed) {
            EXPECT_TRUE(toClaimant.empty()) << "the request waits";
            const auto heartbeat = ZyrTest::BvlcSc::Parse(probe[0]);
            ASSERT_TRUE(heartbeat);
            ASSERT_EQ(heartbeat->function, ZyrTest::BvlcSc::kHeartbeatRequest);
            const auto report = [&](const std::string& connection) {
                hub.stack.SetBACnetSCWebSocketStatus(reinterpret_cast<const std::uint8_t*>(connection.data()),
                                                     static_cast<std::uint16_t>(connection.size()), 3, 1000);
            };
            switch (c.then) {
                case Then::kPeerAnswers:
                    deliver(FromHex("0B 00 " + Bed::Id(heartbeat->messageId)), connected);
                    break;
                case Then::kPeerCloses:
                    report(connected);
                    break;
                case Then::kClaimantCloses:
                    report(claimant);
                    break;
                case Then::kSecondClaim:
                    Host::identities[Bed::Client(6)] = {0xEF};
                    hub.Deliver(Bed::ConnectRequest(Bed::PeerVmac(1), Bed::PeerUuid(1), 9), Bed::Client(6));
                    EXPECT_EQ(HexOf(Host::SentTo(Bed::Client(6))), std::vector<std::string>{Hex(nak)});
                    break;
                case Then::kNothing:
                    break;
            }
            Host::now += BACnetDataLinkSC::kStaleCheckSeconds - 1;
            tick();
            if (c.then == Then::kNothing || c.then == Then::kSecondClaim) {
                EXPECT_TRUE(toClaimant.empty()) << "not before its time";
            }
            Host::now += 1;
            tick();
            Host::now += 60;
            tick();
        }
        EXPECT_EQ(HexOf(toClaimant),
                  c.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{Hex(c.answer)});
        EXPECT_EQ(Host::disconnected, c.disconnected);
        EXPECT_EQ(hub.Peers(), c.peers);
    }
}

// A peer that sent Disconnect-Request is answered and leaves the table; the
// connection is its to close, and the host closes it for a peer that keeps
// it open.
TEST(BACnetSCHubFunction, APeerThatLeftIsClosedUnlessItClosesFirst) {
    Bed hub;
    hub.Connect(1);
    hub.Connect(2);
    hub.Deliver(FromHex("08 00 00 08"), Bed::Client(1));
    EXPECT_EQ(HexOf(Host::SentTo(Bed::Client(1))), std::vector<std::string>{"09 00 00 08"});
    hub.Deliver(FromHex("08 00 00 09"), Bed::Client(2));
    EXPECT_TRUE(hub.Peers().empty());
    const std::string closed = Bed::Client(2);
    EXPECT_TRUE(hub.stack.SetBACnetSCWebSocketStatus(reinterpret_cast<const std::uint8_t*>(closed.data()),
                                                     static_cast<std::uint16_t>(closed.size()), 3, 1000));

    Host::disconnected.clear();
    Host::now += BACnetDataLinkSC::kLeftConnectionGraceSeconds - 1;
    hub.stack.Tick();
    EXPECT_TRUE(Host::disconnected.empty()) << "not yet";
    Host::now += 1;
    hub.stack.Tick();
    EXPECT_EQ(Host::disconnected, std::vector<std::string>{Bed::Client(1)}) << "only the one still open";
    Host::now += 60;
    hub.stack.Tick();
    EXPECT_EQ(Host::disconnected.size(), 1u);
}

// Before the host goes away: every peer and the hub of the hub connector are
// asked to disconnect; each connection closes once it answered, and the
// count of those still to answer tells the host when to stop waiting.
TEST(BACnetSCHubFunction, LeavingAsksEveryPeerAndTheRemoteHub) {
    Bed hub;
    hub.Connect(1);
    hub.Connect(2);
    const std::string primary = "wss://primary.example:4443";
    const Octets vmac = FromHex("02 00 00 00 00 55");
    ASSERT_TRUE(hub.stack.SetBACnetSCHubConnector(1, Bed::kPort, vmac.data(), 6,
                                                  reinterpret_cast<const std::uint8_t*>(primary.data()),
                                                  static_cast<std::uint16_t>(primary.size()), nullptr, 0));
    hub.stack.Tick();
    hub.stack.Tick();
    ASSERT_EQ(Host::dialled, std::vector<std::string>{primary});
    ASSERT_TRUE(hub.stack.SetBACnetSCWebSocketStatus(reinterpret_cast<const std::uint8_t*>(primary.data()),
                                                     static_cast<std::uint16_t>(primary.size()), 2, 0));
    hub.stack.Tick();
    ASSERT_EQ(Host::SentTo(primary).size(), 1u) << "the Connect-Request";
    const std::uint16_t connectId = ZyrTest::BvlcSc::Parse(Host::SentTo(primary)[0])->messageId;
    hub.Deliver(
        FromHex("07 02 " + Bed::Id(connectId) + " 22 00 01 00 0A 0B 0C 0D 0E 0F " + Bed::PeerUuid(9) + " 06 40 05 D9"),
        primary);
    ASSERT_EQ(hub.Link().GetHubConnector().GetHubConnectionStatus(), 1);

    Host::sent.clear();
    Host::disconnected.clear();
    EXPECT_EQ(hub.stack.DisconnectBACnetSC(), 3);
    EXPECT_EQ(hub.stack.GetBACnetSCPendingDisconnects(), 3);
    std::vector<std::uint16_t> ids;
    for (const std::string& connection : {Bed::Client(1), Bed::Client(2), primary}) {
        const std::vector<Octets> frames = Host::SentTo(connection);
        ASSERT_EQ(frames.size(), 1u) << connection;
        const auto request = ZyrTest::BvlcSc::Parse(frames[0]);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->function, ZyrTest::BvlcSc::kDisconnectRequest);
        EXPECT_EQ(frames[0].size(), 4u);
        ids.push_back(request->messageId);
    }

    // Peer 1 answers and is closed; peer 2 closes by itself.
    hub.Deliver(FromHex("09 00 " + Bed::Id(ids[0])), Bed::Client(1));
    EXPECT_EQ(Host::disconnected, std::vector<std::string>{Bed::Client(1)});
    EXPECT_EQ(hub.Peers(), std::vector<std::string>{Bed::Client(2)});
    const std::string second = Bed::Client(2);
    hub.stack.SetBACnetSCWebSocketStatus(reinterpret_cast<const std::uint8_t*>(second.data()),
                                         static_cast<std::uint16_t>(second.size()), 3, 1000);
    EXPECT_EQ(hub.stack.GetBACnetSCPendingDisconnects(), 1);
    // A Disconnect-ACK of another id answers nothing.
    hub.Deliver(FromHex("09 00 " + Bed::Id(static_cast<std::uint16_t>(ids[2] + 1))), primary);
    EXPECT_EQ(hub.stack.GetBACnetSCPendingDisconnects(), 1);
    hub.Deliver(FromHex("09 00 " + Bed::Id(ids[2])), primary);
    hub.stack.Tick();
    EXPECT_EQ(hub.stack.GetBACnetSCPendingDisconnects(), 0);
    EXPECT_EQ(Host::disconnected, (std::vector<std::string>{Bed::Client(1), primary}));

    // Nobody is admitted or dialled any more.
    hub.Deliver(Bed::ConnectRequest(Bed::PeerVmac(3), Bed::PeerUuid(3), 5), Bed::Client(3));
    EXPECT_TRUE(Host::SentTo(Bed::Client(3)).empty());
    Host::now += 3600;
    hub.stack.Tick();
    EXPECT_EQ(Host::dialled.size(), 1u);
}

// What a peer announced in its Connect-Request is its largest NPDU, found by
// its connection or its VMAC; an unknown connection announced nothing.
TEST(BACnetSCHubFunction, APeersAnnouncedNpduLengthIsKnownByItsConnection) {
    Bed bed;
    bed.Deliver(FromHex("06 02 00 01 22 00 01 00 " + Bed::PeerVmac(1) + " " + Bed::PeerUuid(1) + " 06 40 0F A0"),
                Bed::Client(1));
    ASSERT_EQ(bed.Peers(), std::vector<std::string>{Bed::Client(1)});
    const Octets vmac = FromHex(Bed::PeerVmac(1));
    const std::string vmacText(vmac.begin(), vmac.end());
    const struct {
        std::string connection;
        std::uint16_t npdu;
    } cases[] = {{Bed::Client(1), 4000}, {vmacText, 4000}, {Bed::Client(2), 0}};
    for (const auto& c : cases) {
        BACnetNetworkParameters record;
        record.SetConnectionString(reinterpret_cast<const std::uint8_t*>(c.connection.data()),
                                   static_cast<std::uint8_t>(c.connection.size()));
        EXPECT_EQ(bed.Link().GetPeerMaxNpduLength(record), c.npdu) << Hex(record.GetConnectionString(),
                                                                          record.GetConnectionStringLength());
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
