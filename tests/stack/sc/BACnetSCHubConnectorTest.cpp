// The hub connector through the stack's interface, hosted by a fake host on
// a fake clock: its link record, its limits and bookkeeping, the course of
// its two state machines, and the messages it receives.
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/sc/BACnetSCHubConnector.h"
#include "stack/sc/BACnetSCHubConnectorSM.h"
#include "stack/sc/BACnetSCWebsocket.h"
#include "tests/stack/sc/ScHubTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Host = ZyrTest::ScFakeHost;
using Link = BACnetSCWebsocket;
using SM = BACnetSCHubConnectorSM;
using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;

const std::uint8_t* Text(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// The octets of a text, as hex.
std::string HexOfText(const std::string& text) {
    return Hex(Octets(text.begin(), text.end()));
}

// --- the link record -----------------------------------------------------------------

TEST(BACnetSCWebsocket, SettersKeepTheirLimits) {
    Link link;
    const std::string upper = "WSS://hub.example";
    EXPECT_TRUE(link.SetWebsocketUri(Text(upper), static_cast<std::uint16_t>(upper.size())));
    ZyrTest::StackLogCapture log;
    const std::string plain = "ws://hub.example";
    EXPECT_FALSE(link.SetWebsocketUri(Text(plain), static_cast<std::uint16_t>(plain.size())));
    EXPECT_TRUE(log.Contains("WebsocketUri must use the wss scheme"));
    EXPECT_EQ(link.GetUri(), upper);
    EXPECT_FALSE(link.SetStatus(5));
    EXPECT_FALSE(link.SetInitiatingPeerConnectionState(5));
    EXPECT_FALSE(link.SetConnectRequestStatus(5));
    EXPECT_FALSE(link.SetDisconnectRequestStatus(4));
    EXPECT_FALSE(link.SetAdvertisedPeerStatus(3, 0, 1600, 1497));
    EXPECT_FALSE(link.SetAdvertisedPeerStatus(0, 2, 1600, 1497));
    const std::uint8_t vmac[6] = {1, 2, 3, 4, 5, 6};
    const std::uint8_t uuid[16] = {7};
    EXPECT_FALSE(link.SetConnectionProperties(vmac, 5, uuid, 16, 1600, 1497, 0));
    EXPECT_FALSE(link.SetConnectionProperties(vmac, 6, uuid, 15, 1600, 1497, 0));
    EXPECT_EQ(link.GetPeerVmac()[0], 0);

    // The attempt counter counts failed attempts in a row: it stops at 255
    // and returns to 0 only when the link is connected.
    for (int i = 0; i < 300; ++i) {
        link.IncrementConnectionAttempts();
    }
    EXPECT_EQ(link.GetConnectionAttempts(), 255);
    link.SetInitiatingPeerConnectionState(Link::kAwaitingAccept);
    EXPECT_EQ(link.GetConnectionAttempts(), 255);
    link.SetInitiatingPeerConnectionState(Link::kConnected);
    EXPECT_EQ(link.GetConnectionAttempts(), 0);

    link.IncrementConnectionAttempts();
    link.SetStatus(Link::kStatusError);
    link.SetLastErrorCode(173);
    EXPECT_TRUE(link.SetConnectionProperties(vmac, 6, uuid, 16, 1600, 1497, 1));
    link.ResetConnectionState();
    EXPECT_EQ(link.GetStatus(), Link::kStatusIdle);
    EXPECT_EQ(link.GetLastErrorCode(), 0u);
    EXPECT_EQ(link.GetInitiatingPeerConnectionState(), Link::kIdle);
    EXPECT_EQ(link.GetUri(), upper);
    EXPECT_EQ(link.GetConnectionAttempts(), 1);
    EXPECT_EQ(link.GetPeerVmac()[5], 6);
    link.Reset();
    EXPECT_EQ(link.GetUri(), "");
    EXPECT_EQ(link.GetConnectionAttempts(), 0);
    EXPECT_EQ(link.GetPeerVmac()[5], 0);
}

// --- limits and bookkeeping ----------------------------------------------------------

TEST(BACnetSCHubConnector, ReconnectDelaysGrowFromTheMinimumToTheMaximum) {
    BACnetSCHubConnector connector;
    const std::string uri = "wss://hub.example";
    ASSERT_TRUE(connector.SetPrimaryHubWebsocketUri(Text(uri), static_cast<std::uint16_t>(uri.size())));
    const struct {
        std::uint8_t attempts;
        std::uint64_t delay;
    } defaults[] = {{0, 10}, {1, 10}, {2, 75}, {9, 530}, {10, 600}, {255, 600}};
    for (const auto& c : defaults) {
        connector.SetNextReconnectTime(1000, c.attempts, &connector.GetPrimaryLink());
        EXPECT_EQ(connector.GetPrimaryReconnectTime(), 1000 + c.delay) << int(c.attempts);
    }
    // A maximum below the minimum is refused; a minimum above the maximum
    // is taken, and every delay is then the minimum.
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(connector.SetMaximumReconnectTimeout(5));
    EXPECT_TRUE(log.Contains("must be greater than or equal to the minimum reconnect timeout"));
    ASSERT_TRUE(connector.SetMaximumReconnectTimeout(100));
    ASSERT_TRUE(connector.SetWebSocketReconnectTimeout(300));
    for (const int attempts : {1, 5, 10}) {
        connector.SetNextReconnectTime(1000, static_cast<std::uint8_t>(attempts), &connector.GetFailoverLink());
        EXPECT_EQ(connector.GetFailoverReconnectTime(), 1300u);
    }
    EXPECT_FALSE(connector.SetMaximumNPDULength(1496));
    EXPECT_FALSE(connector.SetMaximumNPDULength(61328));
    EXPECT_TRUE(connector.SetMaximumNPDULength(1497));
    EXPECT_TRUE(connector.SetMaximumNPDULength(61327));
}

TEST(BACnetSCHubConnector, FailedConnectionsAreKeptOnePerHost) {
    BACnetSCHubConnector connector;
    const auto failOn = [&](const std::string& uri, std::uint32_t code) {
        ASSERT_TRUE(connector.SetPrimaryHubWebsocketUri(Text(uri), static_cast<std::uint16_t>(uri.size())));
        connector.RecordConnectionFailure(&connector.GetPrimaryLink(), BACnetErrorClass::kCommunication, code,
                                          "refused");
    };
    const auto hosts = [&] {
        std::vector<std::string> names;
        for (const auto& entry : connector.GetFailedConnectionRequests()) {
            const BACnetHostAddress& host = entry.GetPeerAddress().GetHost();
            names.push_back(std::string(host.GetHostName(), host.GetHostNameLength()) + "/" +
                            std::to_string(entry.GetError().GetErrorCode()));
        }
        return names;
    };
    for (int i = 0; i < 10; ++i) {
        failOn("wss://hub" + std::to_string(i) + ":4443", 30);
    }
    failOn("wss://hub10:4443", 30);
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) {
        expected.push_back("hub" + std::to_string(i) + "/30");
    }
    EXPECT_EQ(hosts(), expected);
    failOn("wss://hub3:4443/other", 193);
    expected[2] = "hub3/193";
    EXPECT_EQ(hosts(), expected);
}

TEST(BACnetSCHubConnector, RoutesAreBoundedAndRelearnedInPlace) {
    BACnetSCHubConnector connector;
    const auto vmacOf = [](std::uint16_t network) {
        return std::array<std::uint8_t, 6>{
            2, 0, 0, 0, static_cast<std::uint8_t>(network >> 8), static_cast<std::uint8_t>(network)};
    };
    connector.AddRoute(0, vmacOf(1).data());
    connector.AddRoute(0xFFFF, vmacOf(1).data());
    EXPECT_TRUE(connector.GetRoutes().empty());
    for (std::uint16_t network = 1; network <= 33; ++network) {
        connector.AddRoute(network, vmacOf(network).data());
    }
    ASSERT_EQ(connector.GetRoutes().size(), 32u);
    std::array<std::uint8_t, 6> vmac{};
    EXPECT_FALSE(connector.GetRouterVmac(1, vmac.data()));
    connector.AddRoute(5, vmacOf(500).data());
    EXPECT_TRUE(connector.GetRouterVmac(5, vmac.data()));
    EXPECT_EQ(vmac, vmacOf(500));
    EXPECT_EQ(connector.GetRoutes()[3].network, 5);
}

// --- the course of a connection ---------------------------------------------------------

const std::string kPrimary = "wss://primary.example:4443";
const std::string kFailover = "wss://failover.example:4443";
const std::string kVmac = "02 00 00 00 00 55";
const std::string kHubVmac = "0A 0B 0C 0D 0E 0F";
const std::string kHubUuid = "B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF";

// A stack whose Network Port 2 runs the hub connector alone, towards
// kPrimary and, unless told otherwise, kFailover.
class ConnectorBed : public ZyrTest::ScHubTestBed {
public:
    explicit ConnectorBed(bool failover = true, std::uint8_t compatibilityFlags = 0)
        : ScHubTestBed(0, compatibilityFlags) {
        const Octets vmac = FromHex(kVmac);
        EXPECT_TRUE(stack.SetBACnetSCHubConnector(
            1, kPort, vmac.data(), 6, Text(kPrimary), static_cast<std::uint16_t>(kPrimary.size()),
            failover ? Text(kFailover) : nullptr, failover ? static_cast<std::uint16_t>(kFailover.size()) : 0));
        ZyrTest::ScFakeHost::Clear();
    }

    BACnetSCHubConnector& Connector() { return Link().GetHubConnector(); }

    void Tick(std::uint64_t at) {
        Host::now = at;
        stack.Tick();
    }
    void Report(const std::string& uri, std::uint8_t status, std::uint32_t code = 0) {
        stack.SetBACnetSCWebSocketStatus(Text(uri), static_cast<std::uint16_t>(uri.size()), status, code);
    }
    void Receive(const std::string& uri, const std::string& hex, std::uint64_t at) {
        Host::Queue(FromHex(hex), uri, kPort);
        Tick(at);
    }
    // The frames sent on a connection, as hex, since the last Clear.
    static std::vector<std::string> Sent(const std::string& uri) {
        std::vector<std::string> frames;
        for (const Octets& frame : Host::SentTo(uri)) {
            frames.push_back(Hex(frame));
        }
        return frames;
    }
};

std::string Id(std::uint16_t id) {
    return ZyrTest::ScHubTestBed::Id(id);
}

std::string ConnectRequest(std::uint16_t id, const std::string& vmac = kVmac, bool hello = true) {
    return std::string(hello ? "06 02 " : "06 00 ") + Id(id) + (hello ? " 22 00 01 00 " : " ") + vmac + " " +
           Hex(ZyrTest::ScHubTestBed::kHubUuid.data(), 16) + " 06 40 05 D9";
}

std::string ConnectAccept(std::uint16_t id, bool hello = true) {
    return std::string(hello ? "07 02 " : "07 00 ") + Id(id) + (hello ? " 22 00 01 00 " : " ") + kHubVmac + " " +
           kHubUuid + " 06 40 05 D9";
}

std::string NakHex(std::uint8_t function, std::uint16_t id, std::uint16_t code) {
    return "00 00 " + Id(id) + " " + ZyrTest::ScHubTestBed::Byte(function) + " 01 00 00 07 " + Id(code);
}

// One thing that happens, and what the connector shows afterwards.
struct Step {
    enum Kind { kTick, kReport, kFrame } kind;
    std::uint64_t at;
    std::string uri;         // report and frame
    std::uint8_t status;     // report
    std::uint32_t code;      // report
    std::string hex;         // frame
    std::uint8_t state;      // connector state afterwards
    std::uint8_t hubStatus;  // hub connection status afterwards
};

Step TickAt(std::uint64_t at, std::uint8_t state, std::uint8_t hubStatus) {
    return {Step::kTick, at, "", 0, 0, "", state, hubStatus};
}
Step ReportAt(std::uint64_t at, const std::string& uri, std::uint8_t status, std::uint32_t code, std::uint8_t state,
              std::uint8_t hubStatus) {
    return {Step::kReport, at, uri, status, code, "", state, hubStatus};
}
Step FrameAt(std::uint64_t at, const std::string& uri, const std::string& hex, std::uint8_t state,
             std::uint8_t hubStatus) {
    return {Step::kFrame, at, uri, 0, 0, hex, state, hubStatus};
}

std::vector<Step> Join(std::vector<Step> first, const std::vector<Step>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Dial, WebSocket up, Connect-Request out (message id `id`), all at `at`,
// from state 1 (or 4 for the failover).
std::vector<Step> Dial(const std::string& uri, std::uint64_t at, std::uint8_t connecting, std::uint8_t hubStatus) {
    return {TickAt(at, connecting, hubStatus), ReportAt(at, uri, Link::kStatusConnected, 0, connecting, hubStatus),
            TickAt(at, connecting, hubStatus)};
}

// From a new connector to the primary connection, at 1000, Connect-Request id 0.
const std::vector<Step> kUpOnPrimary =
    Join(Join({TickAt(1000, SM::kWaitingForPrimary, 0)}, Dial(kPrimary, 1000, SM::kConnectingToPrimary, 0)),
         {FrameAt(1000, kPrimary, ConnectAccept(0), SM::kConnectedToPrimary, 1)});

TEST(BACnetSCHubConnector, CourseOfTheConnectionsAsOneTable) {
    using Check = std::function<void(ConnectorBed&)>;
    // A refusal of the VMAC, read before or after the hub's close: the next
    // attempt waits and carries a new VMAC.
    const Check takesNewVmacAndWaits = [](ConnectorBed& bed) {
        const std::string vmac = Hex(bed.Connector().GetVmac().data(), 6);
        EXPECT_NE(vmac, kVmac);
        EXPECT_EQ(bed.Connector().GetVmac()[0] & 0x0F, 0x02) << "a Random-48 VMAC";
        EXPECT_EQ(bed.Sent(kPrimary), (std::vector<std::string>{ConnectRequest(0), ConnectRequest(1, vmac)}));
        ASSERT_EQ(bed.Connector().GetFailedConnectionRequests().size(), 1u);
        EXPECT_EQ(bed.Connector().GetFailedConnectionRequests()[0].GetErrorDetails().GetValue(), "node duplicate VMAC");
    };
    // Dial again once the reconnect delay after a failure at 1001 is over.
    const std::vector<Step> redialAt1011 = {
        TickAt(1010, SM::kWaitingForPrimary, 0), TickAt(1011, SM::kConnectingToPrimary, 0),
        ReportAt(1011, kPrimary, Link::kStatusConnected, 0, SM::kConnectingToPrimary, 0),
        TickAt(1011, SM::kConnectingToPrimary, 0)};
    const std::vector<Step> dialPrimary =
        Join({TickAt(1000, SM::kWaitingForPrimary, 0)}, Dial(kPrimary, 1000, SM::kConnectingToPrimary, 0));
    const Step hubCloses = ReportAt(1001, kPrimary, Link::kStatusDisconnected, 1000, SM::kConnectingToPrimary, 0);
    const Step duplicateVmacNak =
        FrameAt(1001, kPrimary, NakHex(6, 0, BACnetErrorCode::kNodeDuplicateVmac), SM::kWaitingForPrimary, 0);
    struct Case {
        const char* what;
        bool failover;
        std::vector<Step> steps;
        Check check;
    } cases[] = {
        {"the primary comes up", true, kUpOnPrimary,
         [](ConnectorBed& bed) {
             EXPECT_EQ(bed.Sent(kPrimary), std::vector<std::string>{ConnectRequest(0)});
             EXPECT_EQ(Host::dialled, std::vector<std::string>{kPrimary});
             EXPECT_EQ(bed.Connector().GetPrimaryLink().GetInitiatingPeerConnectionState(), Link::kConnected);
             EXPECT_EQ(Hex(bed.Connector().GetPrimaryLink().GetPeerVmac().data(), 6), kHubVmac);
             EXPECT_EQ(bed.Connector().GetSentMessageCount(), 0u);
             // The Network Port shows the connection.
             EXPECT_EQ(bed.Port().GetSCHubConnectorState(), 1);
         }},
        {"a WebSocket that never opens, the failover, and back to the primary", true,
         Join(Join(Join({TickAt(1000, SM::kWaitingForPrimary, 0), TickAt(1000, SM::kConnectingToPrimary, 0),
                         TickAt(1010, SM::kConnectingToPrimary, 0), TickAt(1011, SM::kWaitingForFailover, 0)},
                        Dial(kFailover, 1011, SM::kConnectingToFailover, 0)),
                   {FrameAt(1011, kFailover, ConnectAccept(0), SM::kConnectedToFailover, 2),
                    // The primary waits for its reconnect time: 10 s after its failure.
                    TickAt(1020, SM::kConnectedToFailover, 2), TickAt(1021, SM::kConnectedToFailover, 2),
                    ReportAt(1021, kPrimary, Link::kStatusConnected, 0, SM::kConnectedToFailover, 2),
                    TickAt(1021, SM::kConnectedToFailover, 2)}),
              {FrameAt(1022, kPrimary, ConnectAccept(1), SM::kConnectedToPrimary, 1)}),
         [](ConnectorBed& bed) {
             EXPECT_EQ(Host::dialled, (std::vector<std::string>{kPrimary, kFailover, kPrimary}));
             EXPECT_EQ(Host::disconnected, std::vector<std::string>{kFailover});
             EXPECT_EQ(bed.Sent(kPrimary), std::vector<std::string>{ConnectRequest(1)});
             EXPECT_EQ(bed.Connector().GetPrimaryReconnectTime(), 0u);
             EXPECT_EQ(bed.Connector().GetFailoverLink().GetInitiatingPeerConnectionState(), Link::kIdle);
             ASSERT_EQ(bed.Connector().GetFailedConnectionRequests().size(), 1u);
             EXPECT_EQ(bed.Connector().GetFailedConnectionRequests()[0].GetError().GetErrorCode(),
                       BACnetErrorCode::kTcpConnectTimeout);
         }},
        {"an unanswered Connect-Request waits the reconnect delay", false,
         Join(Join({TickAt(1000, SM::kWaitingForPrimary, 0)}, Dial(kPrimary, 1000, SM::kConnectingToPrimary, 0)),
              {TickAt(1010, SM::kConnectingToPrimary, 0), TickAt(1011, SM::kWaitingForPrimary, 0),
               TickAt(1020, SM::kWaitingForPrimary, 0), TickAt(1021, SM::kConnectingToPrimary, 0)}),
         [](ConnectorBed& bed) {
             EXPECT_EQ(Host::disconnected, std::vector<std::string>{kPrimary});
             EXPECT_EQ(Host::dialled, (std::vector<std::string>{kPrimary, kPrimary}));
             EXPECT_EQ(bed.Connector().GetFailedConnectionRequests()[0].GetError().GetErrorCode(),
                       BACnetErrorCode::kTimeout);
         }},
        {"a duplicate VMAC draws a new one and waits", false,
         Join(Join({TickAt(1000, SM::kWaitingForPrimary, 0)}, Dial(kPrimary, 1000, SM::kConnectingToPrimary, 0)),
              {FrameAt(1001, kPrimary, NakHex(6, 0, BACnetErrorCode::kNodeDuplicateVmac), SM::kWaitingForPrimary, 0),
               TickAt(1010, SM::kWaitingForPrimary, 0), TickAt(1011, SM::kConnectingToPrimary, 0),
               ReportAt(1011, kPrimary, Link::kStatusConnected, 0, SM::kConnectingToPrimary, 0),
               TickAt(1011, SM::kConnectingToPrimary, 0)}),
         [](ConnectorBed& bed) {
             const std::string vmac = Hex(bed.Connector().GetVmac().data(), 6);
             EXPECT_NE(vmac, kVmac);
             EXPECT_EQ(bed.Sent(kPrimary), (std::vector<std::string>{ConnectRequest(0), ConnectRequest(1, vmac)}));
             EXPECT_EQ(bed.Connector().GetFailedConnectionRequests()[0].GetErrorDetails().GetValue(),
                       "node duplicate VMAC");
         }},
        {"a WebSocket error while waiting for the Connect-Accept is that error", false,
         Join(Join({TickAt(1000, SM::kWaitingForPrimary, 0)}, Dial(kPrimary, 1000, SM::kConnectingToPrimary, 0)),
              {ReportAt(1002, kPrimary, Link::kStatusError, 1006, SM::kConnectingToPrimary, 0),
               TickAt(1002, SM::kWaitingForPrimary, 0)}),
         [](ConnectorBed& bed) {
             // 1006 (closed abnormally) as the BACnet error code.
             EXPECT_EQ(bed.Connector().GetFailedConnectionRequests()[0].GetError().GetErrorCode(), 173u);
             EXPECT_EQ(bed.Connector().GetPrimaryReconnectTime(), 1012u);
         }},
        {"a lost heartbeat ends the connection and waits", false,
         Join(kUpOnPrimary, {TickAt(1030, SM::kConnectedToPrimary, 1), TickAt(1031, SM::kConnectedToPrimary, 1),
                             TickAt(1061, SM::kConnectedToPrimary, 1), TickAt(1062, SM::kConnectedToPrimary, 1),
                             FrameAt(1063, kPrimary, "09 00 00 02", SM::kWaitingForPrimary, 0),
                             TickAt(1072, SM::kWaitingForPrimary, 0), TickAt(1073, SM::kConnectingToPrimary, 0)}),
         [](ConnectorBed& bed) {
             EXPECT_EQ(bed.Sent(kPrimary), (std::vector<std::string>{ConnectRequest(0), "0A 00 00 01", "08 00 00 02"}));
             EXPECT_EQ(Host::disconnected, std::vector<std::string>{kPrimary});
             EXPECT_EQ(bed.Connector().GetSentMessageCount(), 0u);
             EXPECT_EQ(bed.Connector().GetFailedConnectionRequests()[0].GetErrorDetails().GetValue(),
                       "heartbeat ack timeout");
         }},
        {"a Heartbeat-ACK keeps the connection, traffic delays the next Heartbeat-Request", false,
         Join(kUpOnPrimary, {TickAt(1031, SM::kConnectedToPrimary, 1),
                             FrameAt(1040, kPrimary, "0B 00 00 01", SM::kConnectedToPrimary, 1),
                             FrameAt(1041, kPrimary, "0B 00 00 01", SM::kConnectedToPrimary, 1),
                             TickAt(1071, SM::kConnectedToPrimary, 1), TickAt(1072, SM::kConnectedToPrimary, 1)}),
         [](ConnectorBed& bed) {
             EXPECT_EQ(bed.Sent(kPrimary), (std::vector<std::string>{ConnectRequest(0), "0A 00 00 01", "0A 00 00 02"}));
             ASSERT_NE(bed.Connector().GetSentMessage(2), nullptr);
             EXPECT_EQ(bed.Connector().GetSentMessageCount(), 1u);
         }},
        {"the hub's Disconnect-Request is answered, and the next attempt waits", false,
         Join(kUpOnPrimary, {FrameAt(1005, kPrimary, "08 00 00 77", SM::kWaitingForPrimary, 0),
                             TickAt(1014, SM::kWaitingForPrimary, 0), TickAt(1015, SM::kConnectingToPrimary, 0)}),
         [](ConnectorBed& bed) {
             EXPECT_EQ(bed.Sent(kPrimary), (std::vector<std::string>{ConnectRequest(0), "09 00 00 77"}));
             EXPECT_EQ(Host::disconnected, std::vector<std::string>{kPrimary});
             EXPECT_EQ(Host::dialled, (std::vector<std::string>{kPrimary, kPrimary}));
         }},
        {"a NAK read after the host reported the hub's close", false,
         Join(Join(dialPrimary, {hubCloses, duplicateVmacNak}), redialAt1011), takesNewVmacAndWaits},
        {"a NAK read after the tick that saw the hub's close", false,
         Join(Join(dialPrimary, {hubCloses, TickAt(1001, SM::kWaitingForPrimary, 0), duplicateVmacNak}), redialAt1011),
         takesNewVmacAndWaits},
        {"the hub's close before its Connect-Accept is a failure that waits", false,
         Join(Join(dialPrimary, {ReportAt(1001, kPrimary, Link::kStatusDisconnected, 1008, SM::kConnectingToPrimary, 0),
                                 TickAt(1001, SM::kWaitingForPrimary, 0)}),
              redialAt1011),
         [](ConnectorBed& bed) {
             EXPECT_EQ(Hex(bed.Connector().GetVmac().data(), 6), kVmac);
             EXPECT_EQ(bed.Sent(kPrimary), (std::vector<std::string>{ConnectRequest(0), ConnectRequest(1)}));
             ASSERT_EQ(bed.Connector().GetFailedConnectionRequests().size(), 1u);
             const auto& failure = bed.Connector().GetFailedConnectionRequests()[0];
             // 1008 (policy violation) as the BACnet error code.
             EXPECT_EQ(failure.GetError().GetErrorCode(), BACnetErrorCode::kWebsocketDataAgainstPolicy);
             EXPECT_EQ(failure.GetErrorDetails().GetValue(), "websocket closed before connect accept");
         }},
        // A Heartbeat-Request the hub did not answer before the connection
        // ended does not count against the next connection.
        {"a heartbeat left unanswered by a closed connection", false,
         Join(kUpOnPrimary,
              Join(Join({TickAt(1031, SM::kConnectedToPrimary, 1),
                         ReportAt(1032, kPrimary, Link::kStatusDisconnected, 0, SM::kConnectedToPrimary, 1),
                         TickAt(1032, SM::kWaitingForPrimary, 0)},
                        Dial(kPrimary, 1032, SM::kConnectingToPrimary, 0)),
                   {FrameAt(1033, kPrimary, ConnectAccept(2), SM::kConnectedToPrimary, 1),
                    TickAt(1064, SM::kConnectedToPrimary, 1)})),
         [](ConnectorBed& bed) {
             EXPECT_EQ(bed.Sent(kPrimary),
                       (std::vector<std::string>{ConnectRequest(0), "0A 00 00 01", ConnectRequest(2), "0A 00 00 03"}));
             EXPECT_TRUE(bed.Connector().GetFailedConnectionRequests().empty());
         }},
        {"a heartbeat left unanswered on the failover when the primary returns", true,
         Join(Join(Join({TickAt(1000, SM::kWaitingForPrimary, 0), TickAt(1000, SM::kConnectingToPrimary, 0),
                         TickAt(1011, SM::kWaitingForFailover, 0)},
                        Dial(kFailover, 1011, SM::kConnectingToFailover, 0)),
                   {FrameAt(1011, kFailover, ConnectAccept(0), SM::kConnectedToFailover, 2),
                    // The failover's Heartbeat-Request and the primary's dial.
                    TickAt(1042, SM::kConnectedToFailover, 2),
                    ReportAt(1042, kPrimary, Link::kStatusConnected, 0, SM::kConnectedToFailover, 2),
                    TickAt(1042, SM::kConnectedToFailover, 2)}),
              {FrameAt(1043, kPrimary, ConnectAccept(2), SM::kConnectedToPrimary, 1),
               TickAt(1074, SM::kConnectedToPrimary, 1)}),
         [](ConnectorBed& bed) {
             EXPECT_EQ(bed.Sent(kFailover), (std::vector<std::string>{ConnectRequest(0), "0A 00 00 01"}));
             EXPECT_EQ(bed.Sent(kPrimary), (std::vector<std::string>{ConnectRequest(2), "0A 00 00 03"}));
             EXPECT_EQ(bed.Connector().GetFailedConnectionRequests().size(), 1u) << "the primary's first dial";
         }},
        {"a connection the host reports closed is dialled again at once", true,
         Join(kUpOnPrimary, {ReportAt(1005, kPrimary, Link::kStatusDisconnected, 0, SM::kConnectedToPrimary, 1),
                             TickAt(1005, SM::kWaitingForPrimary, 0), TickAt(1005, SM::kConnectingToPrimary, 0)}),
         [](ConnectorBed&) {
             EXPECT_EQ(Host::dialled, (std::vector<std::string>{kPrimary, kPrimary}));
         }},
        {"losing the failover tries the primary next", true,
         Join(Join(Join({TickAt(1000, SM::kWaitingForPrimary, 0)}, Dial(kPrimary, 1000, SM::kConnectingToPrimary, 0)),
                   {ReportAt(1000, kPrimary, Link::kStatusError, 0, SM::kConnectingToPrimary, 0),
                    TickAt(1000, SM::kWaitingForFailover, 0)}),
              Join(Dial(kFailover, 1000, SM::kConnectingToFailover, 0),
                   {FrameAt(1001, kFailover, ConnectAccept(1), SM::kConnectedToFailover, 2),
                    ReportAt(1002, kFailover, Link::kStatusDisconnected, 0, SM::kConnectedToFailover, 2),
                    TickAt(1002, SM::kWaitingForPrimary, 0), TickAt(1010, SM::kConnectingToPrimary, 0)})),
         [](ConnectorBed&) {
             EXPECT_EQ(Host::dialled, (std::vector<std::string>{kPrimary, kFailover, kPrimary}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectorBed bed(c.failover);
        bool onCourse = true;
        for (std::size_t i = 0; onCourse && i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = c.steps[i];
            switch (step.kind) {
                case Step::kTick:
                    bed.Tick(step.at);
                    break;
                case Step::kReport:
                    Host::now = step.at;
                    bed.Report(step.uri, step.status, step.code);
                    break;
                case Step::kFrame:
                    bed.Receive(step.uri, step.hex, step.at);
                    break;
            }
            EXPECT_EQ(bed.Connector().GetHubConnectorState(), step.state);
            EXPECT_EQ(bed.Connector().GetHubConnectionStatus(), step.hubStatus);
            onCourse = bed.Connector().GetHubConnectorState() == step.state &&
                       bed.Connector().GetHubConnectionStatus() == step.hubStatus;
        }
        if (onCourse) {
            c.check(bed);
        }
    }
}

TEST(BACnetSCHubConnector, StateChangesAreReportedInOrder) {
    ConnectorBed bed(false);
    for (const Step& step : kUpOnPrimary) {
        step.kind == Step::kFrame    ? bed.Receive(step.uri, step.hex, step.at)
        : step.kind == Step::kReport ? bed.Report(step.uri, step.status)
                                     : bed.Tick(step.at);
    }
    std::vector<std::string> reports;
    for (const auto& change : Host::stateChanges) {
        reports.push_back(std::to_string(change.stateMachine) + ":" + std::to_string(change.previous) + ">" +
                          std::to_string(change.next) + (change.uri.empty() ? "" : " " + change.uri));
    }
    const std::vector<std::string> expected = {"0:0>1",
                                               "0:1>3",
                                               "3:0>1 " + kPrimary,
                                               "2:0>1 " + kPrimary,
                                               "3:1>2 " + kPrimary,
                                               "2:1>2 " + kPrimary,
                                               "2:2>3 " + kPrimary,
                                               "0:3>2",
                                               "1:0>1"};
    EXPECT_EQ(reports, expected);
}

TEST(BACnetSCHubConnector, WithoutTheDialCallbackNothingHappens) {
    ConnectorBed bed;
    bed.stack.GetCallbacks()->CallbackInitiateWebsocket = nullptr;
    bed.Tick(1000);
    for (int i = 0; i < 2; ++i) {
        ZyrTest::StackLogCapture log;
        bed.Tick(1000);
        EXPECT_TRUE(log.Contains("CallbackInitiateWebsocket does not exist, unable to connect to websocket"));
        EXPECT_TRUE(log.Contains("event=missing-callback callback=InitiateWebsocket websocketUri=" + kPrimary));
    }
    EXPECT_EQ(bed.Connector().GetPrimaryLink().GetStatus(), Link::kStatusIdle);
}

TEST(BACnetSCHubConnector, InvalidStateByteIsLoggedOnEveryStep) {
    // Reached through nothing but a fault: the byte is set the way a
    // corrupted connector would hold it.
    BACnetSCHubConnector connector;
    const std::string uri = "wss://hub.example";
    ASSERT_TRUE(connector.SetPrimaryHubWebsocketUri(Text(uri), static_cast<std::uint16_t>(uri.size())));
    connector.SetHubConnectorState(7);
    for (int i = 0; i < 2; ++i) {
        ZyrTest::StackLogCapture log;
        SM::Run(connector, 1000);
        EXPECT_TRUE(log.Contains("Invalid HubConnectorState=[7]"));
        EXPECT_EQ(connector.GetHubConnectorState(), 7);
    }
}

// --- received messages ------------------------------------------------------------------

TEST(BACnetSCHubConnector, ConnectAcceptWithoutHelloTakesTheCompatibilityFlag) {
    for (const int flags : {0, 1}) {
        SCOPED_TRACE(flags);
        ConnectorBed bed(false, static_cast<std::uint8_t>(flags));
        for (const Step& step : Join({TickAt(1000, 1, 0)}, Dial(kPrimary, 1000, 3, 0))) {
            step.kind == Step::kReport ? bed.Report(step.uri, step.status) : bed.Tick(step.at);
        }
        Host::sent.clear();
        ZyrTest::StackLogCapture log;
        bed.Receive(kPrimary, ConnectAccept(0, false), 1001);
        if (flags == 0) {
            // Refused without a NAK: the attempt ends with that reason and waits.
            EXPECT_TRUE(bed.Sent(kPrimary).empty());
            EXPECT_EQ(Host::disconnected, std::vector<std::string>{kPrimary});
            EXPECT_EQ(bed.Connector().GetHubConnectorState(), SM::kWaitingForPrimary);
            EXPECT_EQ(bed.Connector().GetPrimaryReconnectTime(), 1011u);
            ASSERT_EQ(bed.Connector().GetFailedConnectionRequests().size(), 1u);
            const auto& failure = bed.Connector().GetFailedConnectionRequests()[0];
            EXPECT_EQ(failure.GetError().GetErrorCode(), BACnetErrorCode::kInconsistentParameters);
            EXPECT_EQ(failure.GetErrorDetails().GetValue(), "Connect messages require the Hello destination option");
        } else {
            EXPECT_TRUE(log.Contains("accepting Connect-Accept without Hello destination option"));
            EXPECT_EQ(bed.Connector().GetHubConnectionStatus(), 1);
        }
    }
}

// Runs the steps and checks the connector's state after each.
void RunSteps(ConnectorBed& bed, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const Step& step = steps[i];
        step.kind == Step::kFrame    ? bed.Receive(step.uri, step.hex, step.at)
        : step.kind == Step::kReport ? bed.Report(step.uri, step.status, step.code)
                                     : bed.Tick(step.at);
        ASSERT_EQ(bed.Connector().GetHubConnectorState(), step.state);
        ASSERT_EQ(bed.Connector().GetHubConnectionStatus(), step.hubStatus);
    }
}

std::size_t Count(const std::string& text, const std::string& fragment) {
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) {
        ++count;
    }
    return count;
}

TEST(BACnetSCHubConnector, WhileTheHubMayGoWithoutHelloTheConnectRequestCarriesItOnlyWhenTheHubAsks) {
    // The primary asks for Hello; the failover, of the other kind, takes
    // Connect messages without it.
    ConnectorBed bed(true, BACnetDataLinkSC::kAcceptHubWithoutHello);
    ZyrTest::StackLogCapture log;
    const std::string helloNak = NakHex(6, 0, BACnetErrorCode::kInconsistentParameters) + " " +
                                 HexOfText("Connect messages require the Hello destination option");
    RunSteps(
        bed,
        Join(Join(Join({TickAt(1000, SM::kWaitingForPrimary, 0)}, Dial(kPrimary, 1000, SM::kConnectingToPrimary, 0)),
                  Join({FrameAt(1001, kPrimary, helloNak, SM::kWaitingForFailover, 0)},
                       Dial(kFailover, 1001, SM::kConnectingToFailover, 0))),
             Join({FrameAt(1002, kFailover, ConnectAccept(1, false), SM::kConnectedToFailover, 2)},
                  Join(Dial(kPrimary, 1011, SM::kConnectedToFailover, 2),
                       {FrameAt(1012, kPrimary, ConnectAccept(2), SM::kConnectedToPrimary, 1)}))));
    EXPECT_EQ(bed.Sent(kPrimary),
              (std::vector<std::string>{ConnectRequest(0, kVmac, false), ConnectRequest(2, kVmac, true)}));
    EXPECT_EQ(bed.Sent(kFailover), std::vector<std::string>{ConnectRequest(1, kVmac, false)});
    // Each choice is logged once for its URI.
    const std::string& text = log.Text();
    EXPECT_EQ(Count(text, "the Connect-Requests to " + kPrimary + " carry no Hello option"), 1u) << text;
    EXPECT_EQ(Count(text, "the hub at " + kPrimary + " asks for the Hello option"), 1u) << text;
    EXPECT_EQ(Count(text, "the Connect-Requests to " + kFailover + " carry no Hello option"), 1u) << text;
}

// A connector up on the primary at 1000.
void RunSteps(ConnectorBed& bed, std::span<const Step> steps) {
    for (const Step& step : steps) {
        step.kind == Step::kFrame    ? bed.Receive(step.uri, step.hex, step.at)
        : step.kind == Step::kReport ? bed.Report(step.uri, step.status)
                                     : bed.Tick(step.at);
    }
}

void BringUp(ConnectorBed& bed) {
    RunSteps(bed, kUpOnPrimary);
    ASSERT_EQ(bed.Connector().GetHubConnectionStatus(), 1);
    Host::sent.clear();
}

TEST(BACnetSCHubConnector, AddressResolutionAcksStoreTheFirstSecureUri) {
    const std::string peer = "02 00 00 00 00 99";
    const std::string other = "02 00 00 00 00 98";
    const auto uris = [](const std::string& text) { return " " + HexOfText(text); };
    struct Case {
        const char* what;
        std::string ack;
        std::string stored;  // empty: nothing
        const char* log;
    } cases[] = {
        {"two URIs", "03 08 00 01 " + peer + uris("wss://peer.example:4443 wss://second.example"),
         "wss://peer.example:4443", nullptr},
        {"a ws URI", "03 08 00 01 " + peer + uris("ws://peer.example"), "",
         "Ignoring discovered direct-connect URI that does not use the wss scheme"},
        {"from another VMAC", "03 08 00 01 " + other + uris("wss://peer.example"), "",
         "from a VMAC other than the one resolved"},
        {"an unknown message id", "03 08 00 09 " + peer + uris("wss://peer.example"), "",
         "No sent message with messageId=[9], ignore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectorBed bed(false);
        BringUp(bed);
        const Octets vmac = FromHex(peer);
        ASSERT_TRUE(bed.Connector().SendAddressResolutionRequest(vmac.data(), 6));
        EXPECT_EQ(bed.Sent(kPrimary), std::vector<std::string>{"02 04 00 01 " + peer});
        ZyrTest::StackLogCapture log;
        bed.Receive(kPrimary, c.ack, 1001);
        std::string uri;
        EXPECT_EQ(bed.Connector().GetResolvedUri(vmac.data(), uri), !c.stored.empty());
        EXPECT_EQ(uri, c.stored);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
}

TEST(BACnetSCHubConnector, MessagesFromTheHubAsOneTable) {
    const std::string requester = "02 00 00 00 00 99";
    // ReadProperty of the Device object's object identifier, invoke id 1.
    const std::string readProperty = "01 04 00 05 01 0C 0C 02 00 00 01 19 4B";
    struct Case {
        const char* what;
        std::string frame;
        std::vector<std::string> answers;  // on the primary link
        const char* log;
    } cases[] = {
        {"a request for this device is answered to its sender",
         "01 0C 00 05 " + requester + " " + kVmac + " " + readProperty,
         // The stack holds the object identifier itself: the answer goes to
         // the requester's VMAC with the request's message id.
         {"01 04 00 05 " + requester + " 01 00 30 01 0C 0C 02 00 00 01 19 4B 3E C4 02 00 00 01 3F"},
         nullptr},
        // A broadcast is processed too: the I-Am goes back to the asker.
        {"a Who-Is to everyone",
         "01 0C 00 07 " + requester + " FF FF FF FF FF FF 01 00 10 08",
         {"01 04 00 07 " + requester + " 01 00 10 00 C4 02 00 00 01 22 05 C4 91 00 22 05 21"},
         nullptr},
        // Refused as BACnet refuses a malformed request, never with a NAK.
        {"a ReadProperty without parameters gets its Reject",
         "01 0C 00 08 " + requester + " " + kVmac + " 01 04 00 05 06 0C",
         {"01 04 00 08 " + requester + " 01 00 60 06 05"},
         nullptr},
        {"an NPDU that does not decode is dropped",
         "01 0C 00 0A " + requester + " " + kVmac + " 01 24 00",
         {},
         "dropping an Encapsulated-NPDU whose NPDU cannot be decoded"},
        {"an NPDU for another VMAC is dropped",
         "01 0C 00 06 " + requester + " 02 00 00 00 00 11 01 00 10 08",
         {},
         "Silently discarding hub-connector BVLC addressed to a different VMAC"},
        {"a Heartbeat-Request is answered", "0A 00 00 07", {"0B 00 00 07"}, nullptr},
        {"a Connect-Request is refused",
         ConnectRequest(8, requester),
         {NakHex(6, 8, BACnetErrorCode::kOptionalFunctionalityNotSupported) + " " +
          HexOfText("HubConnector does not accept incoming connections")},
         nullptr},
        // To the hub that asked: connected to the primary, no direct
        // connections, 1600 and 1497.
        {"an Advertisement-Solicitation is answered",
         "05 00 00 09",
         {"04 00 00 01 01 00 06 40 05 D9"},
         nullptr},
        {"a Disconnect-ACK nobody waits for", "09 00 00 44", {}, "No sent message with messageId=[68], ignore"},
        {"trailing octets behind a fixed payload",
         "0A 00 00 07 00",
         {NakHex(10, 7, BACnetErrorCode::kUnexpectedData) + " " + HexOfText("Unexpected trailing data")},
         nullptr},
        // No NAK answers a response, whatever is wrong with it.
        {"a Heartbeat-ACK carrying a VMAC",
         "0B 08 00 01 " + requester,
         {},
         "Dropping incoming BACnet/SC HeartbeatACK without a NAK"},
        {"a Disconnect-ACK carrying a VMAC",
         "09 04 00 01 " + kVmac,
         {},
         "Dropping incoming BACnet/SC DisconnectACK without a NAK"},
        {"a Heartbeat-ACK with trailing octets", "0B 00 00 01 00", {}, "unexpected trailing data"},
        {"a Heartbeat-ACK with an option it must understand",
         "0B 02 00 01 45",
         {},
         "Dropping incoming BACnet/SC HeartbeatACK without a NAK"},
        {"a truncated BVLC-Result", "00 00 00 01 0A", {}, "discarding malformed BVLCResult without a NAK"},
        {"a truncated Connect-Accept",
         "07 00 00 01 " + kHubVmac,
         {},
         "discarding malformed ConnectAccept without a NAK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectorBed bed(false);
        BringUp(bed);
        ZyrTest::StackLogCapture log;
        bed.Receive(kPrimary, c.frame, 1001);
        EXPECT_EQ(bed.Sent(kPrimary), c.answers);
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }
}

// Before the hub's Connect-Accept only the connection's own messages are
// acted on: the rest is neither answered nor learnt from, and the accept that
// follows still brings the connection up.
// A hub that answers after the connect-wait timeout: its Connect-Accept
// and what follows arrive on the connection the connector gave up and
// asked the host to close. That connection accepts nothing more; the next
// one serves.
TEST(BACnetSCHubConnector, AConnectionGivenUpAcceptsNothingMore) {
    const std::string requester = "02 00 00 00 00 99";
    const std::string read = "01 0C 00 05 " + requester + " " + kVmac + " 01 04 00 05 01 0C 0C 02 00 00 01 19 4B";
    const std::string answer =
        "01 04 00 05 " + requester + " 01 00 30 01 0C 0C 02 00 00 01 19 4B 3E C4 02 00 00 01 3F";
    ConnectorBed bed(false);
    RunSteps(bed, Join(Join({TickAt(1000, SM::kWaitingForPrimary, 0)}, Dial(kPrimary, 1000, SM::kConnectingToPrimary, 0)),
                       {TickAt(1010, SM::kConnectingToPrimary, 0), TickAt(1011, SM::kWaitingForPrimary, 0),
                        FrameAt(1011, kPrimary, ConnectAccept(0), SM::kWaitingForPrimary, 0),
                        FrameAt(1011, kPrimary, "0A 00 00 33", SM::kWaitingForPrimary, 0),
                        FrameAt(1011, kPrimary, read, SM::kWaitingForPrimary, 0),
                        ReportAt(1011, kPrimary, Link::kStatusDisconnected, 0, SM::kWaitingForPrimary, 0),
                        TickAt(1011, SM::kWaitingForPrimary, 0)}));
    EXPECT_EQ(Host::disconnected, std::vector<std::string>{kPrimary});
    EXPECT_EQ(bed.Sent(kPrimary), std::vector<std::string>{ConnectRequest(0)}) << "nothing answered";
    EXPECT_EQ(bed.Connector().GetPrimaryLink().GetConnectRequestStatus(), Link::kRequestNone);
    EXPECT_EQ(bed.Connector().GetSentMessageCount(), 0u) << "the Connect-Request is forgotten";
    // The next dial, after the reconnect delay (the first tick there takes
    // in the close the host reported), is accepted and answers.
    Host::sent.clear();
    RunSteps(bed, Join(Join({TickAt(1021, SM::kConnectingToPrimary, 0)}, Dial(kPrimary, 1021, SM::kConnectingToPrimary, 0)),
                       {FrameAt(1021, kPrimary, ConnectAccept(1), SM::kConnectedToPrimary, 1),
                        FrameAt(1021, kPrimary, "0A 00 00 34", SM::kConnectedToPrimary, 1),
                        FrameAt(1021, kPrimary, read, SM::kConnectedToPrimary, 1)}));
    EXPECT_EQ(bed.Sent(kPrimary), (std::vector<std::string>{ConnectRequest(1), "0B 00 00 34", answer}));
}

TEST(BACnetSCHubConnector, BeforeTheConnectAcceptOnlyTheConnectionsOwnMessagesAreActedOn) {
    const std::string requester = "02 00 00 00 00 99";
    // A ReadProperty routed from network 5, which would teach a route.
    const std::string routedRead = "01 0C 00 05 01 99 00 05 01 0C 0C 02 00 00 01 19 4B";
    struct Case {
        const char* what;
        std::string frame;
        std::vector<std::string> answers;
    } cases[] = {
        {"a request for this device", "01 0C 00 05 " + requester + " " + kVmac + " " + routedRead, {}},
        {"a Heartbeat-Request", "0A 00 00 07", {}},
        {"an Advertisement-Solicitation", "05 00 00 09", {}},
        {"an Advertisement", "04 00 00 0A 01 00 06 40 05 D9", {}},
        {"an Address-Resolution", "02 08 00 0B " + requester, {}},
        // Would be answered with a NAK once connected.
        {"an Encapsulated-NPDU without its NPDU", "01 00 00 0C", {}},
        {"a Heartbeat-Request with trailing octets", "0A 00 00 0D 00", {}},
        {"a Connect-Request is still refused",
         ConnectRequest(8, requester),
         {NakHex(6, 8, BACnetErrorCode::kOptionalFunctionalityNotSupported) + " " +
          HexOfText("HubConnector does not accept incoming connections")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectorBed bed(false);
        // Up to the Connect-Request, without the accept.
        RunSteps(bed, std::span(kUpOnPrimary).first(kUpOnPrimary.size() - 1));
        Host::sent.clear();
        bed.Receive(kPrimary, c.frame, 1000);
        EXPECT_EQ(bed.Sent(kPrimary), c.answers);
        std::array<std::uint8_t, 6> router{};
        EXPECT_FALSE(bed.Connector().GetRouterVmac(5, router.data()));
        EXPECT_EQ(bed.Connector().GetPrimaryLink().GetAdvertisedHubConnectionStatus(), 0);
        bed.Receive(kPrimary, ConnectAccept(0), 1000);
        EXPECT_EQ(bed.Connector().GetHubConnectionStatus(), 1);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
