// The BACnet/SC data link object: lazy listening, start conditions, the
// connection strings it owns, and the stack's own packets on their way out.
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetMSTPPacket.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/sc/BACnetSCWebsocket.h"
#include "tests/stack/sc/ScHubTestBed.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScMessageShape.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Bed = ZyrTest::ScHubTestBed;
using Host = ZyrTest::ScFakeHost;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

// The result points into the string's own storage, so the string must outlive its use. The length
// is lost on the way, which is why callers pass the size alongside.
const std::uint8_t* Text(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

bool AddAcceptUri(Bed& hub, const std::string& uri) {
    return hub.stack.AddBACnetSCAcceptUri(1, Bed::kPort, 0, Text(uri), static_cast<std::uint32_t>(uri.size()));
}

// Built with 0, the bed has an accept URI but no hub function. Enabling the function merely
// records the wish to listen; the host is asked on the next tick.
TEST(BACnetDataLinkSC, ListensLazilyAndAsksAgainForEachRefusedUri) {
    Bed hub(0);
    const std::string other = "wss://other.example:4443";
    ASSERT_TRUE(AddAcceptUri(hub, other));
    // The refusal must be in place before the first tick, when both URIs are put to the host.
    Host::refuseListening.insert(other);
    ASSERT_TRUE(hub.stack.SetBACnetSCHubFunctionConfig(1, Bed::kPort, true, 4));
    EXPECT_TRUE(Host::listenRequests.empty());
    EXPECT_EQ(hub.Port().GetSCHubFunctionBinding(), "");

    hub.stack.Tick();
    EXPECT_EQ(Host::listenRequests, (std::vector<std::string>{Bed::kAccept, other}));
    // One accepted URI is enough for the hub function to count as listening, and the binding shows
    // the URI that listens rather than the first two configured.
    EXPECT_TRUE(hub.Link().IsHubFunctionListening());
    EXPECT_EQ(hub.Port().GetSCHubFunctionBinding(), Bed::kAccept);
    // Only the refused URI is asked again, until it listens too.
    for (const bool refused : {true, false}) {
        // In the first pass the host still refuses, in the second it agrees. Both passes expect
        // one request, for the refused URI alone, since asking again for the one that already
        // listens would be a duplicate.
        Host::listenRequests.clear();
        if (!refused) {
            Host::refuseListening.clear();
        }
        hub.stack.Tick();
        EXPECT_EQ(Host::listenRequests, std::vector<std::string>{other});
    }
    Host::listenRequests.clear();
    hub.stack.Tick();
    EXPECT_TRUE(Host::listenRequests.empty());
    // A URI added while listening is announced at once.
    const std::string third = "wss://third.example:4443";
    ASSERT_TRUE(AddAcceptUri(hub, third));
    EXPECT_EQ(Host::listenRequests, std::vector<std::string>{third});
}

// No tick runs between the configuration call and the checks: disabling has to stop listening,
// drop the peers and clear the port's list within the call itself.
TEST(BACnetDataLinkSC, DisablingTheHubFunctionDisconnectsEveryPeer) {
    Bed hub;
    hub.Connect(1);
    hub.Connect(2);
    ASSERT_TRUE(hub.stack.SetBACnetSCHubFunctionConfig(1, Bed::kPort, false, 0));
    EXPECT_EQ(Host::stopped, std::vector<std::string>{Bed::kAccept});
    EXPECT_EQ(Host::disconnected, (std::vector<std::string>{Bed::Client(1), Bed::Client(2)}));
    EXPECT_TRUE(hub.Peers().empty());
    EXPECT_FALSE(hub.Link().IsHubFunctionListening());
    EXPECT_TRUE(hub.ReportedPeerVmacs().empty());
    const BACnetDBDevice& device = *hub.stack.GetDatabase()->GetDevice(1);
    const std::uint32_t port = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNetworkPort, Bed::kPort);
    EXPECT_FALSE(device.IsPropertyEnabled(port, BACnetPropertyIdentifier::kScHubFunctionBinding));
    // Its messages are no longer taken.
    ZyrTest::StackLogCapture log;
    // 0A is a Heartbeat-Request, which a connected peer could expect to have answered. After the
    // disconnect its connection string belongs to no role, so the message is dropped and nothing
    // is sent.
    hub.Deliver(FromHex("0A 00 00 01"), Bed::Client(1));
    EXPECT_TRUE(log.Contains("Received packet from an unknown uri, ignore"));
    EXPECT_TRUE(Host::sent.empty());
}

// The first row lacks a UUID too but stays silent, because without an enabled role there is
// nothing to start. The others enable the hub function and leave out one requirement at a time, so
// the message can be tied to what is missing.
TEST(BACnetDataLinkSC, StartsOnlyWithAUuidAndTheCallbacksItNeeds) {
    struct Case {
        const char* what;
        bool uuid;
        bool hubFunction;
        void (*unregister)(BACnetStackCallbackTable&);
        const char* log;  // null: silent
    } cases[] = {
        {"nothing configured", false, false, [](BACnetStackCallbackTable&) {}, nullptr},
        {"no UUID", false, true, [](BACnetStackCallbackTable&) {},
         "Error: UUID has not been set.  A UUID must be set for the BACnetSC device to start."},
        {"no clock", true, true, [](BACnetStackCallbackTable& t) { t.CallbackGetSystemTime = nullptr; },
         "CallbackGetSystemTime has not been registered.  BACnetSC requires the CallbackGetSystemTime to function"},
        {"no send", true, true, [](BACnetStackCallbackTable& t) { t.CallbackSendMessageForPort = nullptr; },
         "CallbackSendMessageForPort has not been registered."},
        {"no start-listening", true, true, [](BACnetStackCallbackTable& t) { t.CallbackSCStartListening = nullptr; },
         "CallbackSCStartListening has not been registered. BACnetSC accept mode requires the "
         "CallbackSCStartListening callback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetInterface stack;
        Host::Clear();
        // The recorder is shared by all stacks in the process, hence the Clear for each row. The
        // full set of callbacks goes in first and the row then takes one out; the other way round,
        // Install would put it back.
        Host::Install(*stack.GetCallbacks());
        c.unregister(*stack.GetCallbacks());
        ASSERT_TRUE(stack.AddDevice(1));
        ASSERT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(
            1, Bed::kPort, BACnetNetworkType::kSecureConnect, BACnetProtocolLevel::kBacnetApplication, 0, 0, 4194303));
        if (c.uuid) {
            ASSERT_TRUE(stack.SetBACnetSCUuid(Bed::kHubUuid.data(), 16));
        }
        const std::string accept = Bed::kAccept;
        ASSERT_TRUE(
            stack.AddBACnetSCAcceptUri(1, Bed::kPort, 0, Text(accept), static_cast<std::uint32_t>(accept.size())));
        if (c.hubFunction) {
            ASSERT_TRUE(stack.SetBACnetSCHubFunctionConfig(1, Bed::kPort, true, 4));
        }
        {
            ZyrTest::StackLogCapture log;
            // The first tick returns true in the rows where starting fails with a message, and
            // false when there was nothing to start.
            EXPECT_EQ(stack.Tick(), c.log != nullptr);
            if (c.log == nullptr) {
                EXPECT_EQ(log.Text(), "");
            } else {
                EXPECT_TRUE(log.Contains(c.log)) << log.Text();
            }
        }
        // Then the data link stays inert and silent.
        ZyrTest::StackLogCapture log;
        // The failure is reported once. A second tick must not repeat the message or try to
        // listen, or a misconfigured link would fill the log on each pass.
        EXPECT_FALSE(stack.Tick());
        EXPECT_EQ(log.Text(), "");
        EXPECT_TRUE(Host::listenRequests.empty());
    }
}

TEST(BACnetDataLinkSC, AcceptUriMatches) {
    const std::vector<std::string> uris = {"wss://a:1", "wss://b:2"};
    struct Case {
        std::string text;
        bool matches;
    } cases[] = {
        {"wss://a:1", true},
        {"wss://b:2|client=7", true},
        {"wss://b:2|client=", false},
        {"wss://b:2|other=7", false},
        {"wss://b:2x", false},
        {"WSS://a:1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BACnetDataLinkSC::MatchesAcceptUri(uris, Text(c.text), static_cast<std::uint8_t>(c.text.size())),
                  c.matches);
    }
}

TEST(BACnetDataLinkSC, UuidIsSetOnceAndTakenOverByAnotherInstance) {
    BACnetDataLinkSC first;
    BACnetDataLinkSC second;
    ASSERT_TRUE(first.SetUuid(Bed::kHubUuid.data(), 16));
    ASSERT_TRUE(first.SetCompatibilityFlags(0x03));
    ASSERT_TRUE(first.SetHelloCapabilities(0x01));
    // This value is set on the hub connector and not on the link, so finding 4000 in the second
    // link shows that the import reaches into the connector as well.
    ASSERT_TRUE(first.GetHubConnector().SetMaximumBVLCLength(4000));
    second.ImportConfiguration(first);
    EXPECT_EQ(second.GetUuid(), first.GetUuid());
    EXPECT_EQ(second.GetCompatibilityFlags(), 0x03);
    EXPECT_EQ(second.GetHubConnector().GetCompatibilityFlags(), 0x03);
    EXPECT_EQ(second.GetHelloCapabilities(), 0x01);
    EXPECT_EQ(second.GetHubConnector().GetMaximumBVLCLength(), 4000);

    // The same UUID again, directly or by import, is refused and changes nothing.
    const std::uint8_t other[16] = {9};
    BACnetDataLinkSC third;
    // This link already has a UUID, starting with 9, before it imports. The import must leave that
    // UUID in place, whereas the second link above had none and took the first link's.
    ASSERT_TRUE(third.SetUuid(other, 16));
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(first.SetUuid(Bed::kHubUuid.data(), 16));
    third.ImportConfiguration(first);
    EXPECT_EQ(third.GetUuid()[0], 9);
    EXPECT_TRUE(
        log.Contains("UUID has already been set, cannot change it unless this BACnetSC device has been factory reset"));
}

TEST(BACnetDataLinkSC, MessagesGoToTheRoleThatOwnsTheirConnection) {
    Bed hub;
    const std::string primary = "wss://primary.example";
    ASSERT_TRUE(hub.stack.SetBACnetSCHubConnector(1, Bed::kPort, nullptr, 0, Text(primary),
                                                  static_cast<std::uint16_t>(primary.size()), nullptr, 0));
    struct Case {
        const char* what;
        std::string connection;
        std::string match;
        std::size_t length;
        const char* log;
        std::string answeredOn;  // empty: no answer
    } cases[] = {
        // Cut short, it is refused on the hub link it came from.
        {"a hub link", primary, "", 10, "Error occurred when decoding the packet; classifying failure", primary},
        {"an unknown connection", "wss://elsewhere", "", 10, "Received packet from an unknown uri, ignore", ""},
        // The match string names the accept URI of a connection of any name.
        {"a match string", "peer-17", Bed::kAccept, 34, nullptr, "peer-17"},
        {"one octet more than the hub connector takes", Bed::Client(1), "", 1601,
         "Discarding incoming BACnet/SC BVLC length=[1601] because it exceeds the configured maximum=[1600]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Octets frame = Bed::ConnectRequest(Bed::PeerVmac(1), Bed::PeerUuid(1));
        // One complete request serves all rows: 10 octets cut it short, while 1601 pads it with
        // zero octets to one more than the limit of 1600.
        frame.resize(c.length);
        // The rows share one hub, so what earlier rows sent has to go before this row's answers
        // are counted.
        Host::sent.clear();
        ZyrTest::StackLogCapture log;
        // Directly: the tick takes no more than 1600 octets.
        hub.Link().ProcessIncomingPacket(frame.data(), static_cast<std::uint16_t>(frame.size()), Text(c.connection),
                                         static_cast<std::uint8_t>(c.connection.size()), Text(c.match),
                                         static_cast<std::uint8_t>(c.match.size()));
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
        EXPECT_EQ(Host::sent.size(), c.answeredOn.empty() ? 0u : 1u);
        if (!c.answeredOn.empty()) {
            EXPECT_EQ(Host::sent[0].connection, c.answeredOn);
        }
    }
}

// A Who-Is (an unconfirmed request) behind a local NPDU.
std::unique_ptr<BACnetPacket> WhoIs() {
    // The factory is set before Decode so that the packet can build its APDU. Of the octets, 01 is
    // the NPDU version, 00 a control octet without network addresses, 10 an unconfirmed request
    // and 08 Who-Is. The packet type is just a holder for these four octets; the caller owns the
    // result.
    auto packet = std::make_unique<BACnetMSTPPacket>();
    packet->SetAPDUFactory(&BACnetAPDUFactory);
    BACnetStackErrorContainer error;
    const Octets octets = FromHex("01 00 10 08");
    EXPECT_NE(packet->Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error), 0);
    return packet;
}

// The expected frames start with 01, an Encapsulated-NPDU, then the flags: 08 means an originating
// VMAC is present, 04 a destination, and 0C both, as in the broadcast. The message id follows. A
// record with id 0 gets a new one, 0001 here, and both copies of the broadcast carry it; the reply
// keeps the 0077 of its request.
TEST(BACnetDataLinkSC, OwnPacketsReachPeersOnce) {
    const std::string a = Bed::PeerVmac(1);
    const std::string b = Bed::PeerVmac(2);
    const std::string hubVmac = Bed::kHubVmac;
    struct Case {
        const char* what;
        std::string connection;
        std::string mac;          // the record's MAC (destination), empty for none
        std::string originating;  // the record's originating VMAC, empty for none
        std::uint16_t messageId;
        bool sent;
        std::vector<std::pair<int, std::string>> frames;  // client, octets
        const char* log;
    } cases[] = {
        // On the accept URI, which names no connection: through the peers alone.
        {"a broadcast",
         Bed::kAccept,
         "FF FF FF FF FF FF",
         "",
         0,
         true,
         {{1, "01 0C 00 01 " + hubVmac + " FF FF FF FF FF FF 01 00 10 08"},
          {2, "01 0C 00 01 " + hubVmac + " FF FF FF FF FF FF 01 00 10 08"}},
         nullptr},
        // A unicast names its sender alone: the destination is the peer it reaches.
        {"to peer B", Bed::kAccept, b, "", 0, true, {{2, "01 08 00 01 " + hubVmac + " 01 00 10 08"}}, nullptr},
        {"to a VMAC no peer holds",
         Bed::kAccept,
         Bed::PeerVmac(9),
         "",
         0,
         false,
         {},
         "Failed to relay the locally-originated hub function packet to the accepted peer"},
        // A reply on the requester's connection, with the request's message id.
        {"a reply to A", Bed::Client(1), "", a, 0x77, true, {{1, "01 08 00 77 " + hubVmac + " 01 00 10 08"}}, nullptr},
        {"a VMAC after the URI",
         std::string(Bed::kAccept) + ";020000000002",
         "",
         "",
         0,
         true,
         {{2, "01 08 00 01 " + hubVmac + " 01 00 10 08"}},
         nullptr},
        // The VMAC names one peer; the connection of another does not get it.
        {"on A's connection to B",
         Bed::Client(1),
         b,
         "",
         0,
         true,
         {{2, "01 08 00 01 " + hubVmac + " 01 00 10 08"}},
         nullptr},
        {"not a VMAC after the URI",
         std::string(Bed::kAccept) + ";zz",
         "",
         "",
         0,
         false,
         {},
         "Failed to extract a vmac from the connection string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh hub for each row restarts the message ids, which is why rows that leave the id
        // open can all expect 0001.
        Bed hub;
        hub.Connect(1);
        hub.Connect(2);
        BACnetNetworkParameters record;
        record.SetConnectionString(Text(c.connection), static_cast<std::uint8_t>(c.connection.size()));
        // The MAC and the originating VMAC are set only when the row has them, because their
        // absence is itself what some rows test: the target must then come from the connection
        // string.
        if (!c.mac.empty()) {
            const Octets mac = FromHex(c.mac);
            record.SetMacAddress(mac.data(), 6);
        }
        if (!c.originating.empty()) {
            const Octets vmac = FromHex(c.originating);
            record.SetOriginatingVirtualAddress(vmac.data(), 6);
        }
        record.SetMessageId(c.messageId);
        const auto packet = WhoIs();
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(hub.stack.GetDataLinkLayer()->ProcessOutgoingPacket(nullptr, &record, BACnetStackNetworkType::kSC,
                                                                      packet.get(), Bed::kPort),
                  c.sent);
        // The count must match before the loop indexes both lists. It also catches a frame that
        // went to a peer the row does not name.
        ASSERT_EQ(Host::sent.size(), c.frames.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_EQ(Host::sent[i].connection, Bed::Client(c.frames[i].first));
            EXPECT_EQ(Hex(Host::sent[i].octets), c.frames[i].second);
            EXPECT_EQ(
                ZyrTest::BvlcSc::MessageShapeFault(Host::sent[i].octets, ZyrTest::BvlcSc::SendPath::kToHubFunctionPeer),
                std::nullopt);
        }
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
}

TEST(BACnetDataLinkSC, PacketsForTheHubConnectorCarryNoOriginatingVmac) {
    Bed hub;
    const std::string primary = "wss://primary.example";
    const std::uint8_t vmac[6] = {0x02, 0, 0, 0, 0, 0x55};
    ASSERT_TRUE(hub.stack.SetBACnetSCHubConnector(1, Bed::kPort, vmac, 6, Text(primary),
                                                  static_cast<std::uint16_t>(primary.size()), nullptr, 0));
    BACnetNetworkParameters record;
    record.SetConnectionString(Text(primary), static_cast<std::uint8_t>(primary.size()));
    const Octets destination = FromHex(Bed::PeerVmac(3));
    // In an outgoing record this field names the device the packet answers or addresses, not the
    // sender. It therefore turns up as the destination in the frame below.
    record.SetOriginatingVirtualAddress(destination.data(), 6);
    const auto packet = WhoIs();
    ASSERT_TRUE(hub.stack.GetDataLinkLayer()->ProcessOutgoingPacket(nullptr, &record, BACnetStackNetworkType::kSC,
                                                                    packet.get(), Bed::kPort));
    ASSERT_EQ(Host::sent.size(), 1u);
    EXPECT_EQ(Host::sent[0].connection, primary);
    // Flags 04 announce a destination and no originating VMAC, so the connector's own address
    // ending in 55 must not appear. Frames to the hub's own peers, in the test before, do name
    // their sender.
    EXPECT_EQ(Hex(Host::sent[0].octets), "01 04 00 01 " + Bed::PeerVmac(3) + " 01 00 10 08");
}

// A request to a device on the hub's network that the stack knows by its
// VMAC alone, given as the address (a recipient by address) or as the
// local destination address of a device bound through the hub, goes to the
// hub the hub connector is connected to and names that VMAC.
TEST(BACnetDataLinkSC, RequestsToAVmacOnTheHubsNetworkGoThroughTheHubConnector) {
    namespace Bvlc = ZyrTest::BvlcSc;
    // Without a hub function, the hub connector is the one role that can carry these packets.
    Bed node(0);
    const std::string primary = "wss://primary.example";
    const std::uint8_t own[6] = {0x02, 0, 0, 0, 0, 0x55};
    ASSERT_TRUE(node.stack.SetBACnetSCHubConnector(1, Bed::kPort, own, 6, Text(primary),
                                                   static_cast<std::uint16_t>(primary.size()), nullptr, 0));
    Host::now = 1000;
    node.stack.Tick();
    node.stack.Tick();
    // The host reports the websocket as connected, and the tick that follows lets the connector
    // send its Connect-Request. The link is not usable yet: the hub must still accept.
    node.stack.SetBACnetSCWebSocketStatus(Text(primary), static_cast<std::uint16_t>(primary.size()),
                                          BACnetSCWebsocket::kStatusConnected, 0);
    node.stack.Tick();
    const std::vector<Octets> sent = Host::SentTo(primary);
    ASSERT_FALSE(sent.empty());
    // The accept has to repeat the message id of the request, so the id is read from the last
    // frame sent instead of being assumed.
    const auto request = Bvlc::Parse(sent.back());
    ASSERT_TRUE(request && request->function == Bvlc::kConnectRequest);
    ASSERT_TRUE(node.Deliver(
        Bvlc::ConnectAccept({0x02, 0, 0, 0, 0, 0xAA}, Bvlc::Uuid{0xAA}, request->messageId, Bvlc::WithHello()),
        primary));
    // The rows below depend on this state; stopping here keeps a failed handshake from looking
    // like a routing fault.
    ASSERT_EQ(node.Link().GetHubConnector().GetHubConnectionStatus(), BACnetSCHubConnector::kConnectedToPrimary);

    const Octets peer = FromHex(Bed::PeerVmac(3));
    // In the first row the connection string is the VMAC itself, six raw octets that include
    // zeros, so it works only because its length is passed along. In the second it is the hub's
    // URI and the VMAC comes as a separate destination. Both must produce the same frame.
    struct Case {
        const char* what;
        std::string connection;
        Octets destination;
    } cases[] = {
        {"by address", std::string(peer.begin(), peer.end()), {}},
        {"bound through the hub", primary, peer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the handshake frames, and later the previous row's frame, so that exactly one
        // message is expected.
        Host::sent.clear();
        BACnetNetworkParameters record;
        // A row without a destination passes a null pointer with length 0, leaving the connection
        // string as the sole source of the VMAC.
        ASSERT_TRUE(record.SetClientNetworkParameters(
            Text(c.connection), static_cast<std::uint8_t>(c.connection.size()), BACnetStackNetworkType::kSC, false, 0,
            c.destination.empty() ? nullptr : c.destination.data(), static_cast<std::uint8_t>(c.destination.size())));
        const auto packet = WhoIs();
        ASSERT_TRUE(node.stack.GetDataLinkLayer()->ProcessOutgoingPacket(nullptr, &record, BACnetStackNetworkType::kSC,
                                                                         packet.get(), Bed::kPort));
        ASSERT_EQ(Host::sent.size(), 1u);
        EXPECT_EQ(Host::sent[0].connection, primary);
        const auto message = Bvlc::Parse(Host::sent[0].octets);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->function, Bvlc::kEncapsulatedNpdu);
        // The destination is optional in a parsed message, so its presence is asserted before it
        // is read.
        ASSERT_TRUE(message->destination);
        EXPECT_EQ(Octets(message->destination->begin(), message->destination->end()), peer);
        EXPECT_EQ(Hex(message->payload), "01 00 10 08");
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
