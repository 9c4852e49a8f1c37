#include "stack/db/BACnetDBDevice.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetPhysicalRouter.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "tests/stack/network/BipTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack::BipTest {
namespace {

using ZyrTest::CaptureStackLog;
using ZyrTest::Contains;
using Frames = std::vector<Sent>;

// Network Ports and router ports: BACnet/IP on network 10 (1), MS/TP on
// network 20 (2), a second BACnet/IP on network 30 (3).
constexpr std::uint32_t kIpPort = 1;
constexpr std::uint32_t kMstpPort = 2;
constexpr std::uint32_t kIpPort2 = 3;
// The BACnet/IP peer 192.168.1.20:47808 on network 10, as hex, and its
// source specifier once routed (SNET 10, SLEN 6).
const std::string kSource10 = "00 0A 06 " + kPeerA;
// ReadProperty of Device 1's Object_Name and an I-Am of device 5.
const std::string kReadProperty = "00 05 01 0C 0C 02 00 00 01 19 4D";
const std::string kIAm = "10 00 C4 02 00 00 05 22 05 C4 91 00 21 0F";
// Where a broadcast on the second BACnet/IP port goes.
const std::string kBroadcast = "FF FF FF FF BA C0";

class RoutingTest : public testing::Test {
protected:
    void SetUp() override {
        BipHost::sent.clear();
        BipHost::now = 1000;
        BipHost::shortSends = false;
        stack_.GetCallbacks()->CallbackSendMessageForPort = &BipHost::Send;
        stack_.GetCallbacks()->CallbackGetSystemTime = &BipHost::Now;
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        // The bit of I-Am in Protocol_Services_Supported.
        constexpr std::uint32_t kIAmBit = 26;
        ASSERT_TRUE(stack_.SetServiceEnabled(kDevice, kIAmBit, true));
        AddPort(kIpPort, BACnetNetworkType::kIpv4, 10);
        AddPort(kMstpPort, BACnetNetworkType::kMstp, 20);
        AddPort(kIpPort2, BACnetNetworkType::kIpv4, 30);
        stack_.SetRoutingEnabled(true);
        // The start-up announcement: each port hears of the others' networks.
        stack_.GetNetworkLayer()->Loop();
        const Frames announcements = BipHost::Take();
        ASSERT_EQ(announcements.size(), 3U);
        EXPECT_EQ(announcements[0], (Sent{Frame("0B", "01 80 01 00 14 00 1E"), kBroadcast, true, kIpPort}));
        EXPECT_EQ(announcements[1], (Sent{"01 80 01 00 0A 00 1E", "", true, kMstpPort}));
    }

    void AddPort(std::uint32_t instance, std::uint8_t type, std::uint16_t network) {
        ASSERT_TRUE(stack_.AddNetworkPortObjectWithNetworkNumber(
            kDevice, instance, type, BACnetProtocolLevel::kBacnetApplication, network,
            BACnetNetworkNumberQuality::kConfigured, BACNET_NETWORK_PORT_DEFAULT));
        ASSERT_TRUE(stack_.AddRouterPort(kDevice, instance, static_cast<std::uint8_t>(instance)));
    }

    // An Original-Unicast-NPDU (hex NPDU) from `from` on the first BACnet/IP port.
    bool FromIp(const std::string& npdu, const std::string& from = kPeerA) {
        return Deliver(FromHex(Frame("0A", npdu)), FromHex(from), {}, kIpPort);
    }
    // An NPDU from MS/TP station `mac` to this node.
    bool FromMstp(const std::string& npdu, const std::string& mac) {
        return Deliver(FromHex(npdu), FromHex(mac), FromHex("01"), kMstpPort);
    }
    bool Deliver(const Octets& message, const Octets& from, const Octets& to, std::uint32_t port) {
        return stack_.GetDataLinkLayer()->ProcessIncomingPacketForPort(
            message.data(), static_cast<std::uint16_t>(message.size()), from.data(),
            static_cast<std::uint8_t>(from.size()), to.empty() ? nullptr : to.data(),
            static_cast<std::uint8_t>(to.size()), port);
    }
    void Pass(std::uint64_t seconds) {
        BipHost::now += seconds;
        stack_.GetNetworkLayer()->Loop();
    }
    const BACnetPhysicalRouter& Router() { return *stack_.GetNetworkLayer()->GetPhysicalRouter(); }

    BACnetInterface stack_;
};

TEST_F(RoutingTest, AMessageToADirectlyConnectedNetworkAndItsAnswer) {
    ASSERT_TRUE(FromIp("01 24 00 14 01 07 FF " + kReadProperty));
    EXPECT_EQ(BipHost::Take(), (Frames{{"01 0C " + kSource10 + " " + kReadProperty, "07", false, kMstpPort}}));
    // The answer from MS/TP station 07 goes back with its own source.
    const std::string answer = "30 01 0C 0C 02 00 00 01 19 4D 3E 75 03 00 68 75 62 3F";
    ASSERT_TRUE(FromMstp("01 20 " + kSource10 + " FF " + answer, "07"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Frame("0A", "01 08 00 14 01 07 " + answer), kPeerA, false, kIpPort}}));
    // A message for the network it came from is this node's.
    ASSERT_TRUE(FromIp("01 24 00 0A 00 FF " + kIAm));
    EXPECT_TRUE(BipHost::Take().empty());
}

// The hop count is lowered by one here; one that reaches 0 is not routed
// on (clause 6.2.2), and the broadcast is delivered here only.
TEST_F(RoutingTest, GlobalBroadcastsFanOutWhileTheirHopCountLasts) {
    ASSERT_TRUE(FromIp("01 20 FF FF 00 02 " + kIAm));
    const std::string forwarded = "01 28 FF FF 00 " + kSource10 + " 01 " + kIAm;
    EXPECT_EQ(BipHost::Take(),
              (Frames{{forwarded, "", true, kMstpPort}, {Frame("0B", forwarded), kBroadcast, true, kIpPort2}}));
    for (const char* hopCount : {"01", "00"}) {
        ASSERT_TRUE(FromIp(std::string("01 20 FF FF 00 ") + hopCount + " " + kIAm));
        EXPECT_TRUE(BipHost::Take().empty()) << hopCount;
    }
}

// This node's device answers a global Who-Is with a global I-Am (DNET
// X'FFFF'), which every port carries as its local broadcast (clause 6.3.2),
// whichever port the Who-Is came in on and however it came: not as a
// unicast to the asker. The Who-Is itself is routed on as before.
TEST_F(RoutingTest, ItsDevicesGlobalBroadcastLeavesEveryPortAsALocalBroadcast) {
    constexpr std::uint32_t kWhoIsBit = 34;
    ASSERT_TRUE(stack_.SetServiceEnabled(kDevice, kWhoIsBit, true));
    const std::string iAm = "01 20 FF FF 00 FF 10 00 C4 02 00 00 01 22 05 C4 91 00 22 05 21";
    const std::string fromStation9 = "01 28 FF FF 00 00 14 01 09 FE 10 08";
    const std::string fromPeerA = "01 28 FF FF 00 " + kSource10 + " FE 10 08";
    ASSERT_TRUE(FromMstp("01 20 FF FF 00 FF 10 08", "09"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Frame("0B", fromStation9), kBroadcast, true, kIpPort},
                                       {Frame("0B", fromStation9), kBroadcast, true, kIpPort2},
                                       {Frame("0B", iAm), kBroadcast, true, kIpPort},
                                       {Frame("0B", iAm), kBroadcast, true, kIpPort2},
                                       {iAm, "", true, kMstpPort}}));
    ASSERT_TRUE(FromIp("01 20 FF FF 00 FF 10 08"));
    EXPECT_EQ(BipHost::Take(), (Frames{{fromPeerA, "", true, kMstpPort},
                                       {Frame("0B", fromPeerA), kBroadcast, true, kIpPort2},
                                       {iAm, "", true, kMstpPort},
                                       {Frame("0B", iAm), kBroadcast, true, kIpPort2},
                                       {Frame("0B", iAm), kBroadcast, true, kIpPort}}));
}

// A confirmed request to a broadcast, of every network or of one, is routed
// on as any message is but not answered here (ANSI/ASHRAE 135 clause 5.4.5.3,
// ConfirmedBroadcastReceived), however it reached this node; to this node
// itself it is answered, to the requester alone.
TEST_F(RoutingTest, AConfirmedRequestToABroadcastIsRoutedButNotAnswered) {
    const std::string routed = "01 2C FF FF 00 " + kSource10 + " FE " + kReadProperty;
    const struct {
        const char* what;
        std::string npdu;
        Frames sent;
    } cases[] = {
        {"to every network",
         "01 24 FF FF 00 FF " + kReadProperty,
         {{routed, "", true, kMstpPort}, {Frame("0B", routed), kBroadcast, true, kIpPort2}}},
        {"to every station of a network of another port",
         "01 24 00 14 00 FF " + kReadProperty,
         {{"01 0C " + kSource10 + " " + kReadProperty, "", true, kMstpPort}}},
        {"to every station of the network it came from", "01 24 00 0A 00 FF " + kReadProperty, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FromIp(c.npdu));
        EXPECT_EQ(BipHost::Take(), c.sent);
    }
    const std::string answer =
        "01 00 30 01 0C 0C 02 00 00 01 19 4D 3E 75 16 00 42 72 65 6E 76 69 6B 20 42 41 43 6E 65 74 20 44 65 76 69 "
        "63 65 3F";
    ASSERT_TRUE(FromIp("01 04 " + kReadProperty));
    EXPECT_EQ(BipHost::Take(), (Frames{{Frame("0A", answer), kPeerA, false, kIpPort}}));
}

TEST_F(RoutingTest, AnUnknownNetworkIsSearchedForWhileTheMessageIsHeld) {
    // Without a DADR it is this node's; with one it is held.
    ASSERT_TRUE(FromIp("01 20 00 32 00 FF " + kIAm));
    EXPECT_TRUE(BipHost::Take().empty());
    ASSERT_TRUE(FromIp("01 24 00 32 01 05 FF " + kReadProperty));
    EXPECT_EQ(BipHost::Take(), (Frames{{"01 80 00 00 32", "", true, kMstpPort},
                                       {Frame("0B", "01 80 00 00 32"), kBroadcast, true, kIpPort2}}));
    // Two seconds at least: on a clock of whole seconds, more than two of them.
    Pass(1);
    Pass(1);
    EXPECT_TRUE(BipHost::Take().empty());
    Pass(1);
    EXPECT_EQ(BipHost::Take(), (Frames{{Frame("0A", "01 80 03 01 00 32"), kPeerA, false, kIpPort}}));
}

std::uint64_t milliseconds = 0;
std::uint64_t Milliseconds() {
    return milliseconds;
}

// With the host's millisecond clock a held message waits exactly its two
// seconds, whatever the second clock says.
TEST_F(RoutingTest, AHeldMessageWaitsTwoSecondsOnTheMillisecondClock) {
    stack_.GetCallbacks()->CallbackGetSystemTimeMilliseconds = &Milliseconds;
    milliseconds = 5900;
    ASSERT_TRUE(FromIp("01 24 00 32 01 05 FF " + kReadProperty));
    BipHost::Take();
    const std::string reject = Frame("0A", "01 80 03 01 00 32");
    const std::pair<std::uint64_t, bool> steps[] = {{6000, false}, {7899, false}, {7900, true}};
    for (const auto& [at, rejected] : steps) {
        SCOPED_TRACE(at);
        milliseconds = at;
        Pass(1);
        const Frames expected = rejected ? Frames{{reject, kPeerA, false, kIpPort}} : Frames{};
        EXPECT_EQ(BipHost::Take(), expected);
    }
}

// A message that comes with no hop left is not routed on, not even onto a
// directly connected network (clause 6.2.2); one with a hop left is.
TEST_F(RoutingTest, AMessageWithNoHopLeftIsNotRoutedOn) {
    const std::pair<std::string, bool> cases[] = {{"01", true}, {"00", false}};
    for (const auto& [hopCount, routed] : cases) {
        SCOPED_TRACE(hopCount);
        ASSERT_TRUE(FromIp("01 24 00 14 01 07 " + hopCount + " " + kReadProperty));
        const Frames expected =
            routed ? Frames{{"01 0C " + kSource10 + " " + kReadProperty, "07", false, kMstpPort}} : Frames{};
        EXPECT_EQ(BipHost::Take(), expected);
    }
}

// A global Who-Is-Router-To-Network for a network nobody routes to is
// fanned out, and that is the search: each other port hears it once.
TEST_F(RoutingTest, AGlobalSearchForAnUnknownNetworkLeavesEachPortOnce) {
    ASSERT_TRUE(FromIp("01 A0 FF FF 00 FF 00 00 50"));
    const std::string fannedOut = "01 A8 FF FF 00 " + kSource10 + " FE 00 00 50";
    EXPECT_EQ(BipHost::Take(),
              (Frames{{fannedOut, "", true, kMstpPort}, {Frame("0B", fannedOut), kBroadcast, true, kIpPort2}}));
}

TEST_F(RoutingTest, ASenderHoldsTwoMessagesAtMost) {
    ASSERT_TRUE(FromIp("01 24 00 32 01 05 FF " + kReadProperty));
    ASSERT_TRUE(FromIp("01 24 00 33 01 05 FF " + kReadProperty));
    BipHost::Take();
    std::string log = CaptureStackLog([&] { ASSERT_TRUE(FromIp("01 24 00 34 01 05 FF " + kReadProperty)); });
    EXPECT_TRUE(Contains(log, "Could not hold a message for dnet=[52] (outcome=[2]); rejecting it now instead"));
    const Frames sent = BipHost::Take();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (Sent{Frame("0A", "01 80 03 01 00 34"), kPeerA, false, kIpPort}));
}

TEST_F(RoutingTest, AFifthRejectToOneSourceWithinASecondIsSuppressed) {
    std::string log;
    for (int i = 0; i < 5; ++i) {
        log += CaptureStackLog([&] { ASSERT_TRUE(FromIp("01 24 00 14 02 07 07 FF " + kReadProperty)); });
    }
    const Frames sent = BipHost::Take();
    EXPECT_EQ(sent.size(), 4U);
    EXPECT_EQ(sent[0], (Sent{Frame("0A", "01 80 03 06 00 14"), kPeerA, false, kIpPort}));
    EXPECT_TRUE(Contains(log, "DLEN=[2] is not a MAC on the egress datalink (networkType=[1] expects [1])"));
    EXPECT_TRUE(Contains(log, "Suppressing a RejectMessageToNetwork for dnet=[20]"));
    // The other port of the same host counts as the same source.
    ASSERT_TRUE(FromIp("01 24 00 14 02 07 07 FF " + kReadProperty, "C0 A8 01 14 BA C1"));
    EXPECT_TRUE(BipHost::Take().empty());
    Pass(1);
    ASSERT_TRUE(FromIp("01 24 00 14 02 07 07 FF " + kReadProperty));
    EXPECT_EQ(BipHost::Take().size(), 1U);
}

TEST_F(RoutingTest, AnIAmRouterToNetworkTeachesRoutesAndReleasesHeldMessages) {
    ASSERT_TRUE(FromIp("01 24 00 64 01 05 FF " + kReadProperty));
    BipHost::Take();
    std::string networks;
    for (unsigned network = 100; network < 120; ++network) {
        networks += " 00 " + Hex(FromHex(std::to_string(network / 16) + std::to_string(network % 16)));
    }
    // Twenty networks 100 to 119 behind MS/TP station 09.
    Octets iAm = FromHex("01 80 01");
    for (std::uint16_t network = 100; network < 120; ++network) {
        iAm.push_back(static_cast<std::uint8_t>(network >> 8));
        iAm.push_back(static_cast<std::uint8_t>(network & 0xFF));
    }
    std::string log = CaptureStackLog([&] { ASSERT_TRUE(FromMstp(Hex(iAm), "09")); });
    EXPECT_TRUE(Contains(log, "listed [20] networks; only the first [16] are learned"));
    EXPECT_EQ(Router().GetRouteCount(), 16);
    ASSERT_NE(Router().FindRoute(115), nullptr);
    EXPECT_EQ(Router().FindRoute(116), nullptr);
    // The held message goes on to the router that announced its network,
    // its hop count lowered once.
    EXPECT_EQ(BipHost::Take(),
              (Frames{{"01 2C 00 64 01 05 " + kSource10 + " FE " + kReadProperty, "09", false, kMstpPort}}));
    ASSERT_TRUE(FromIp("01 24 00 65 01 06 10 " + kReadProperty));
    EXPECT_EQ(BipHost::Take(),
              (Frames{{"01 2C 00 65 01 06 " + kSource10 + " 0F " + kReadProperty, "09", false, kMstpPort}}));

    // Busy and available again; a reject with reason 1 forgets the route.
    ASSERT_TRUE(FromMstp("01 80 04 00 65", "09"));
    ASSERT_TRUE(FromIp("01 24 00 65 01 06 10 " + kReadProperty));
    EXPECT_EQ(BipHost::Take(), (Frames{{Frame("0A", "01 80 03 02 00 65"), kPeerA, false, kIpPort}}));
    ASSERT_TRUE(FromMstp("01 80 05", "09"));
    ASSERT_TRUE(FromIp("01 24 00 65 01 06 10 " + kReadProperty));
    EXPECT_EQ(BipHost::Take().size(), 1U);
    ASSERT_TRUE(FromMstp("01 80 03 01 00 65", "09"));
    EXPECT_EQ(Router().FindRoute(101), nullptr);
}

TEST_F(RoutingTest, TheRouterAnswersWhoIsRouterAndInitializeRoutingTable) {
    ASSERT_TRUE(FromIp("01 80 00 00 14"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Frame("0B", "01 80 01 00 14"), kBroadcast, true, kIpPort}}));
    ASSERT_TRUE(FromIp("01 80 00"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Frame("0B", "01 80 01 00 14 00 1E"), kBroadcast, true, kIpPort}}));
    // A network nobody routes to is searched for beyond the other ports.
    ASSERT_TRUE(FromIp("01 80 00 00 50"));
    EXPECT_EQ(BipHost::Take(), (Frames{{"01 80 00 00 50", "", true, kMstpPort},
                                       {Frame("0B", "01 80 00 00 50"), kBroadcast, true, kIpPort2}}));
    ASSERT_TRUE(FromIp("01 80 06 00"));
    EXPECT_EQ(BipHost::Take(),
              (Frames{{Frame("0A", "01 80 07 03 00 0A 01 00 00 14 02 00 00 1E 03 00"), kPeerA, false, kIpPort}}));
    ASSERT_TRUE(Contains(CaptureStackLog([&] { ASSERT_TRUE(FromIp("01 80 06 01 00 05 02 00")); }),
                         "Ignoring an InitializeRoutingTable carrying [1] ports"));
    EXPECT_TRUE(BipHost::Take().empty());
}

TEST_F(RoutingTest, AMessageTooLongForTheRouteIsRejected) {
    const std::string apdu = Hex(ZyrTest::Counting(1487));
    std::string log = CaptureStackLog([&] { ASSERT_TRUE(FromIp("01 24 00 14 01 07 FF 00 05 01 0C " + apdu)); });
    EXPECT_TRUE(Contains(log, "A routed NPDU of [1502] octets exceeds the [1497] octet limit for dnet=[20]"));
    EXPECT_EQ(BipHost::Take(), (Frames{{Frame("0A", "01 80 03 04 00 14"), kPeerA, false, kIpPort}}));
}

TEST(RoutingWithOnePort, IsNotActive) {
    BACnetInterface stack;
    stack.GetCallbacks()->CallbackSendMessageForPort = &BipHost::Send;
    ASSERT_TRUE(stack.AddDevice(kDevice));
    ASSERT_TRUE(stack.AddNetworkPortObjectWithNetworkNumber(
        kDevice, kIpPort, BACnetNetworkType::kIpv4, BACnetProtocolLevel::kBacnetApplication, 10,
        BACnetNetworkNumberQuality::kConfigured, BACNET_NETWORK_PORT_DEFAULT));
    ASSERT_TRUE(stack.AddRouterPort(kDevice, kIpPort, 1));
    stack.SetRoutingEnabled(true);
    EXPECT_FALSE(stack.GetNetworkLayer()->GetPhysicalRouter()->IsActive());
    BipHost::sent.clear();
    const Octets frame = FromHex(Frame("0A", "01 24 00 05 01 07 FF " + kReadProperty));
    const Octets from = FromHex(kPeerA);
    EXPECT_TRUE(stack.GetDataLinkLayer()->ProcessIncomingPacketForPort(
        frame.data(), static_cast<std::uint16_t>(frame.size()), from.data(), 6, nullptr, 0, kIpPort));
    EXPECT_TRUE(BipHost::Take().empty()) << "neither forwarded nor rejected";
}

}  // namespace
}  // namespace ZyrBACnetStack::BipTest

namespace ZyrBACnetStack::BipTest {
namespace {

bool TakeNetworkNumber(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, std::uint32_t, bool, std::uint32_t,
                       std::uint8_t, std::uint32_t*) {
    return true;
}

// A router port's network number written and activated: the router moves
// the port, announces it and releases what it held for the new network; a
// number no router port may have is refused before the host is asked.
TEST_F(RoutingTest, ARenumberedRouterPortReleasesItsHeldMessages) {
    stack_.GetCallbacks()->CallbackSetPropertyUInt = &TakeNetworkNumber;
    BACnetDBDevice& device = *stack_.GetDatabase()->GetMainDevice();
    ASSERT_TRUE(FromIp("01 24 00 19 01 07 FF " + kReadProperty));
    BipHost::Take();
    ASSERT_TRUE(device.GetNetworkPort(kMstpPort)->SetPendingNetworkNumber(25));
    ASSERT_TRUE(device.ApplyPendingNetworkPortChanges(BACnetReinitializedStateOfDevice::kActivateChanges,
                                                      stack_.GetCallbacks()));
    EXPECT_TRUE(Router().IsPortNetwork(25));
    EXPECT_EQ(BipHost::Take(), (Frames{{"01 0C " + kSource10 + " " + kReadProperty, "07", false, kMstpPort}}));
    stack_.GetNetworkLayer()->Loop();
    EXPECT_EQ(BipHost::Take().front(), (Sent{Frame("0B", "01 80 01 00 19 00 1E"), kBroadcast, true, kIpPort}));

    for (const std::uint16_t clash : {std::uint16_t{30}, std::uint16_t{0}}) {
        SCOPED_TRACE(clash);
        ASSERT_TRUE(device.GetNetworkPort(kMstpPort)->SetPendingNetworkNumber(clash));
        CaptureStackLog([&] {
            EXPECT_FALSE(device.ApplyPendingNetworkPortChanges(BACnetReinitializedStateOfDevice::kActivateChanges,
                                                               stack_.GetCallbacks()));
        });
        EXPECT_TRUE(Router().IsPortNetwork(25));
        EXPECT_EQ(device.GetNetworkPort(kMstpPort)->GetNetworkNumber(), 25);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack::BipTest
