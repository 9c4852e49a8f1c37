// The BACnet/SC data link and its Network Port object kept in step.
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/stack/sc/ScHubTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Bed = ZyrTest::ScHubTestBed;
using Host = ZyrTest::ScFakeHost;
using Property = BACnetPropertyIdentifier;
using ZyrTest::FromHex;
using ZyrTest::Octets;

// The database calls take the object type and instance packed into one number, the type in the
// upper ten bits and the instance in the lower 22.
const std::uint32_t kPortObject = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kNetworkPort, Bed::kPort);

// Follows the direction from data link to port: settings made through the stack, the binding and
// the peer list must be readable on the Network Port object, while properties of roles that are
// off must be disabled there.
TEST(BACnetDataLinkSCNetworkPort, ThePortShowsWhatTheDataLinkDoes) {
    Bed hub;
    const BACnetDBDevice& device = *hub.stack.GetDatabase()->GetDevice(1);
    struct Case {
        std::uint32_t property;
        bool present;
    } cases[] = {
        {Property::kScHubFunctionEnable, true},
        {Property::kScHubFunctionBinding, true},
        {Property::kScHubFunctionConnectionStatus, true},
        {Property::kScFailedConnectionRequests, true},
        {Property::kScPrimaryHubConnectionStatus, true},
        // Direct connect is off both ways; there is no failover hub, no router.
        {Property::kScDirectConnectBinding, false},
        {Property::kScDirectConnectConnectionStatus, false},
        {Property::kScDirectConnectAcceptUris, false},
        {Property::kScFailoverHubConnectionStatus, false},
        {Property::kRoutingTable, false},
        {Property::kDeviceAddressProxyEnable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(device.IsPropertyEnabled(kPortObject, c.property), c.present);
    }
    BACnetStackNetworkPortSC& port = hub.Port();
    EXPECT_TRUE(port.GetSCHubFunctionEnable());
    EXPECT_EQ(port.GetSCHubFunctionAcceptUris(), std::vector<std::string>{Bed::kAccept});
    EXPECT_EQ(port.GetSCHubFunctionBinding(), Bed::kAccept);
    // The hub connector's settings, the restore point following them.
    EXPECT_EQ(port.GetSCMaxBVLCLengthAccepted(), 1600);
    EXPECT_FALSE(port.GetChangesPending());

    // What a read returns follows every admission and removal.
    hub.Connect(1);
    hub.Connect(2);
    EXPECT_EQ(hub.ReportedPeerVmacs(), (std::vector<std::string>{Bed::PeerVmac(1), Bed::PeerVmac(2)}));
    // 08 is a Disconnect-Request, here without flags and with message id 0003. Arriving on the
    // first client's connection, it removes that peer and leaves the second.
    hub.Deliver(FromHex("08 00 00 03"), Bed::Client(1));
    EXPECT_EQ(hub.ReportedPeerVmacs(), std::vector<std::string>{Bed::PeerVmac(2)});
    // A tick with nothing new writes nothing to the port.
    const std::uint64_t revision = port.GetSettingsRevision();
    hub.stack.Tick();
    hub.stack.Tick();
    EXPECT_EQ(port.GetSettingsRevision(), revision);
}

// MAC_Address is the VMAC the port's own messages come from: the hub's while
// its hub function runs, else the hub connector's.
TEST(BACnetDataLinkSCNetworkPort, MacAddressIsTheVmacThePortSendsFrom) {
    const std::string primary = "wss://primary.example:4443";
    const Octets connectorVmac = FromHex("02 00 00 00 00 55");
    const struct {
        const char* what;
        std::uint16_t maxConnections;  // 0: no hub function
        bool connector;
        std::string mac;
    } cases[] = {
        {"the hub function alone", 8, false, Bed::kHubVmac},
        {"the hub function and a hub connector", 8, true, Bed::kHubVmac},
        {"a hub connector alone", 0, true, "02 00 00 00 00 55"},
    };
    // The middle row settles the precedence: both roles have a VMAC and the port must show the
    // hub's. The connector's address differs from it, so the value read tells which role it came
    // from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bed hub(c.maxConnections);
        if (c.connector) {
            ASSERT_TRUE(hub.stack.SetBACnetSCHubConnector(1, Bed::kPort, connectorVmac.data(), 6,
                                                          reinterpret_cast<const std::uint8_t*>(primary.data()),
                                                          static_cast<std::uint16_t>(primary.size()), nullptr, 0));
        }
        hub.stack.Tick();
        const BACnetPrimitiveOctSTRING& mac = hub.Port().GetSCMacAddress();
        EXPECT_EQ(ZyrTest::Hex(mac.GetValue(), mac.GetLength()), c.mac);
    }
}

// Settings travel the other way here, from the port to the hub connector, and in two stages:
// pending values can be read on the port at once, but the connector has them only after they are
// applied and a tick has run.
TEST(BACnetDataLinkSCNetworkPort, PendingChangesReachTheHubConnectorWhenActivated) {
    Bed hub;
    BACnetStackNetworkPortSC& port = hub.Port();
    ASSERT_TRUE(port.BeginPendingChanges());
    ASSERT_TRUE(port.SetSCPrimaryHubUri("wss://new.example"));
    ASSERT_TRUE(port.SetSCHeartbeatTimeout(60));
    // A tick while changes are pending must neither hand them to the connector, whose URI stays
    // empty, nor copy the connector's old values over them.
    hub.stack.Tick();
    EXPECT_EQ(hub.Link().GetHubConnector().GetPrimaryHubUri(), "");
    EXPECT_EQ(port.GetSCPrimaryHubUri(), "wss://new.example");
    EXPECT_EQ(port.GetSCHeartbeatTimeout(), 60);
    ASSERT_TRUE(port.ApplyPendingChanges());
    hub.stack.Tick();
    EXPECT_EQ(hub.Link().GetHubConnector().GetPrimaryHubUri(), "wss://new.example");
    EXPECT_EQ(hub.Link().GetHubConnector().GetHeartbeatTimeout(), 60);
    EXPECT_EQ(port.GetSCPrimaryHubUri(), "wss://new.example");
}

TEST(BACnetDataLinkSCNetworkPort, ARefusedValueEndsThePassAndIsNotTaken) {
    Bed hub;
    BACnetStackNetworkPortSC& port = hub.Port();
    // The connector's minimum reconnect time is above what the port allows now.
    ASSERT_TRUE(hub.Link().GetHubConnector().SetWebSocketReconnectTimeout(300));
    ASSERT_TRUE(hub.Link().GetHubConnector().SetMaximumReconnectTimeout(400));
    // With the port's maximum at 100, the connector's minimum of 300 is refused. The connector's
    // maximum of 400 would have made room for it, so the refusal also shows that the sync writes
    // the minimum first.
    ASSERT_TRUE(port.SetSCMaximumReconnectTime(100));
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(hub.Link().SyncTrackedBACnetSCNetworkPort());
    EXPECT_TRUE(log.Contains("SC_Minimum_Reconnect_Time cannot be greater than SC_Maximum_Reconnect_Time"));
    EXPECT_EQ(port.GetSCMinimumReconnectTime(), 10);
}

TEST(BACnetDataLinkSCNetworkPort, ARestartDropsEveryConnectionOnce) {
    Bed hub;
    hub.Connect(1);
    hub.Connect(2);
    hub.Port().RequestRestart();
    hub.stack.Tick();
    // One tick does the whole restart: it stops the accept URI, disconnects the clients in the
    // order they joined and asks to listen again.
    EXPECT_EQ(Host::stopped, std::vector<std::string>{Bed::kAccept});
    EXPECT_EQ(Host::disconnected, (std::vector<std::string>{Bed::Client(1), Bed::Client(2)}));
    EXPECT_TRUE(hub.Peers().empty());
    EXPECT_TRUE(hub.ReportedPeerVmacs().empty());
    // The settings stay: the roles start again, and nothing more is dropped.
    EXPECT_EQ(Host::listenRequests, std::vector<std::string>{Bed::kAccept});
    // Emptying the recorder lets the second tick be judged alone. A restart request left standing
    // would stop and disconnect again here.
    Host::Clear();
    hub.stack.Tick();
    EXPECT_TRUE(Host::stopped.empty());
    EXPECT_TRUE(Host::disconnected.empty());
    hub.Connect(3);
    EXPECT_EQ(hub.Peers(), std::vector<std::string>{Bed::Client(3)});
}

TEST(BACnetDataLinkSCNetworkPort, OutOfServiceStopsEverything) {
    Bed hub;
    hub.Connect(1);
    BACnetDBDevice& device = *hub.stack.GetDatabase()->GetDevice(1);
    // The database takes over the new value object, so the test must not delete it. The data link
    // is expected to act on the flag at the next tick.
    ASSERT_TRUE(device.SetStoredDBValueAndTakeOwnership(
        kPortObject, Property::kOutOfService, new BACnetAbstractSyntaxType(new BACnetPrimitiveBOOL(true))));
    hub.stack.Tick();
    EXPECT_EQ(Host::disconnected, std::vector<std::string>{Bed::Client(1)});
    EXPECT_EQ(Host::stopped, std::vector<std::string>{Bed::kAccept});
    {
        ZyrTest::StackLogCapture log;
        // This is the kind of Connect-Request a running hub would answer, so the silence comes
        // from the service state and not from the packet.
        hub.Deliver(Bed::ConnectRequest(Bed::PeerVmac(2), Bed::PeerUuid(2)), Bed::Client(2));
        EXPECT_TRUE(log.Contains("Ignoring incoming BACnet/SC packet because the Secure Connect Network Port is out of "
                                 "service"));
        EXPECT_TRUE(Host::sent.empty());
    }
    // Back in service: listening again, peers admitted.
    Host::Clear();
    ASSERT_TRUE(device.SetStoredDBValueAndTakeOwnership(
        kPortObject, Property::kOutOfService, new BACnetAbstractSyntaxType(new BACnetPrimitiveBOOL(false))));
    hub.stack.Tick();
    EXPECT_EQ(Host::listenRequests, std::vector<std::string>{Bed::kAccept});
    hub.Connect(2);
}

TEST(BACnetDataLinkSCNetworkPort, StateChangesReachTheHost) {
    Bed hub;
    {
        ZyrTest::StackLogCapture log;
        hub.Link().EmitBACnetSCStateChange(3, 1, 1, "wss://x", 7);
        EXPECT_EQ(log.Text(), "");
    }
    ZyrTest::StackLogCapture log;
    hub.Link().EmitBACnetSCStateChange(3, 1, 2, "wss://x", 7);
    EXPECT_TRUE(log.Contains("FYI: BACnetSC: event=state-change stateMachine=3 previousState=1 newState=2 "
                             "deviceInstance=1 networkPortInstance=2 websocketUri=wss://x"));
    // One record after two calls confirms that the first call, from state 1 to state 1, did not
    // reach the host's callback either.
    ASSERT_EQ(Host::stateChanges.size(), 1u);
    EXPECT_EQ(Host::stateChanges[0].next, 2);
    EXPECT_EQ(Host::stateChanges[0].uri, "wss://x");
}

// The port is deleted first and the device second because the link treats the two losses
// differently: without its port it carries on, without its device it marks itself as failed.
TEST(BACnetDataLinkSCNetworkPort, APortOrDeviceGoneIsReportedNotTouched) {
    Bed hub;
    hub.Connect(1);
    ASSERT_TRUE(hub.stack.GetDatabase()->DeleteObject(1, kPortObject));
    {
        // The tick goes on without the port and says nothing of it.
        ZyrTest::StackLogCapture log;
        hub.stack.Tick();
        EXPECT_EQ(log.Text(), "");
    }
    {
        ZyrTest::StackLogCapture log;
        // Called directly, the sync returns false and logs the missing port, yet the failure flag
        // stays down.
        EXPECT_FALSE(hub.Link().SyncTrackedBACnetSCNetworkPort());
        EXPECT_TRUE(log.Contains("tracked BACnet/SC Network Port does not exist")) << log.Text();
        EXPECT_FALSE(hub.Link().HasNetworkPortSyncFailed());
    }
    ASSERT_TRUE(hub.stack.GetDatabase()->DeleteDevice(1));
    ZyrTest::StackLogCapture log;
    // With the device gone, Loop raises the link's failure flag, and the data link layer's query
    // over its SC links must find it.
    hub.Link().Loop();
    EXPECT_TRUE(log.Contains("tracked BACnet/SC device does not exist"));
    EXPECT_TRUE(hub.Link().HasNetworkPortSyncFailed());
    EXPECT_TRUE(hub.stack.GetDataLinkLayer()->IsAnySCDataLinkFlagged());
}

// A link built on its own has no port to track. The three port steps then return true, since
// having nothing to bring in line is not a failure, and Loop returns false.
TEST(BACnetDataLinkSCNetworkPort, AnUnboundDataLinkTouchesNoPort) {
    BACnetDataLinkSC link;
    EXPECT_TRUE(link.HandleTrackedBACnetSCNetworkPortCommands());
    EXPECT_TRUE(link.ApplyTrackedBACnetSCNetworkPortConfiguration());
    EXPECT_TRUE(link.SyncTrackedBACnetSCNetworkPort());
    EXPECT_FALSE(link.Loop());
}

}  // namespace
}  // namespace ZyrBACnetStack
